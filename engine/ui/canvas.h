#pragma once
// Marks a root object whose subtree is drawn and takes input. Canvases with a higher sort
// order are drawn over (and get the pointer before) those with a lower one.
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Runtime;
class SceneObject;

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";
  int sortOrder = 0;
};

// The shown canvases in the order they are drawn: by sort order, equal ones in tree order, the
// scene's before those kept across loads. Hit tests walk the same order backwards, so what is
// drawn on top is what takes the pointer.
std::vector<SceneObject*> CanvasesInDrawOrder(const Runtime& runtime);

// Clips the drawing of this object's subtree, and pointer input to it, to its rectangle
// (scroll view viewports).
class ClipRect : public ComponentOf<ClipRect> {
 public:
  static constexpr const char* kTypeName = "ClipRect";
};

}  // namespace engine
