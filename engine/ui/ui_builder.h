#pragma once
// Small helpers for scene builders: a canvas, panels, labels and buttons in a few lines each.
// Rectangles are given as insets from the parent's edges (stretched ones) or as an anchor point
// of the parent with the centre's position from it and a size.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace engine::build {

// A root object with a canvas that fills the screen.
SceneObject& Canvas(SceneObject& root, std::string name = "Canvas", int sortOrder = 0);

// An empty rectangle stretched over its parent with insets.
SceneObject& Stretched(SceneObject& parent, std::string name, float left = 0, float bottom = 0, float right = 0,
                       float top = 0);
// An empty rectangle of a fixed size whose centre sits at `position` from an anchor point of
// its parent.
SceneObject& Placed(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);

// A plain-colour (or picture) image on `object`; rounded corners when `radius` > 0.
Image& Fill(SceneObject& object, Color color, float radius = 0, std::shared_ptr<Picture> picture = nullptr);

// A label on `object`.
Label& Text(SceneObject& object, std::string_view utf8, float fontSize, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter);
// A child filling its parent that holds a label.
Label& TextChild(SceneObject& parent, std::string name, std::string_view utf8, float fontSize, Color color,
                 TextAnchor alignment = TextAnchor::MiddleCenter);

// A button with a rounded background and a centred label child named "Text".
Button& LabelledButton(SceneObject& object, std::string_view utf8, float fontSize, Color background, Color textColor,
                       float radius = 24);

// Makes `scroller` a vertical scroll view: a clipped viewport (inset from its edges) holding a
// content rectangle pinned to the top, with a vertical layout and a height that fits its
// children. Returns the content; its VerticalLayout is there to be tuned.
SceneObject& VerticalScroll(SceneObject& scroller, float viewportInset = 0);

}  // namespace engine::build
