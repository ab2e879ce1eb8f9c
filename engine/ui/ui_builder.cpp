#include "engine/ui/ui_builder.h"

#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

namespace engine::build {

SceneObject& Canvas(SceneObject& root, std::string name, int sortOrder) {
  SceneObject& c = root.AddChild(std::move(name));
  c.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  c.rect().Stretch();
  return c;
}

SceneObject& Stretched(SceneObject& parent, std::string name, float left, float bottom, float right, float top) {
  SceneObject& o = parent.AddChild(std::move(name));
  o.rect().Stretch(left, bottom, right, top);
  return o;
}

SceneObject& Placed(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  SceneObject& o = parent.AddChild(std::move(name));
  o.rect().Place(anchor, {0.5f, 0.5f}, position, size);
  return o;
}

Image& Fill(SceneObject& object, Color color, float radius, std::shared_ptr<Picture> picture) {
  Image& img = object.AddComponent<Image>();
  img.color = color;
  img.cornerRadius = radius;
  img.picture = std::move(picture);
  return img;
}

Label& Text(SceneObject& object, std::string_view utf8, float fontSize, Color color, TextAnchor alignment) {
  Label& l = object.AddComponent<Label>();
  l.SetText(utf8);
  l.fontSize = fontSize;
  l.color = color;
  l.alignment = alignment;
  return l;
}

Label& TextChild(SceneObject& parent, std::string name, std::string_view utf8, float fontSize, Color color,
                 TextAnchor alignment) {
  SceneObject& o = Stretched(parent, std::move(name));
  return Text(o, utf8, fontSize, color, alignment);
}

Button& LabelledButton(SceneObject& object, std::string_view utf8, float fontSize, Color background, Color textColor,
                       float radius) {
  Image& bg = Fill(object, background, radius);
  Button& b = object.AddComponent<Button>();
  b.targetGraphic = &bg;
  TextChild(object, "Text", utf8, fontSize, textColor).bestFit = true;
  return b;
}

SceneObject& VerticalScroll(SceneObject& scroller, float inset) {
  auto& sv = scroller.AddComponent<ScrollView>();
  sv.horizontal = false;
  SceneObject& viewport = Stretched(scroller, "Viewport", inset, inset, inset, inset);
  viewport.AddComponent<ClipRect>();
  SceneObject& content = viewport.AddChild("Content");
  content.rect().anchorMin = {0, 1};
  content.rect().anchorMax = {1, 1};
  content.rect().pivot = {0.5f, 1};
  content.rect().sizeDelta = {0, 0};
  content.AddComponent<VerticalLayout>().childForceExpandHeight = false;
  content.AddComponent<FitToContent>().verticalFit = FitToContent::Fit::PreferredSize;
  sv.content = &content.rect();
  sv.viewport = &viewport.rect();
  return content;
}

}  // namespace engine::build
