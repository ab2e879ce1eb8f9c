#pragma once
// Marks a root object whose subtree is drawn and takes input. Canvases with a higher sort
// order are drawn over (and get the pointer before) those with a lower one.
#include "engine/core/component.h"

namespace engine {

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";
  int sortOrder = 0;
};

// Clips the drawing of this object's subtree, and pointer input to it, to its rectangle
// (scroll view viewports).
class ClipRect : public ComponentOf<ClipRect> {
 public:
  static constexpr const char* kTypeName = "ClipRect";
};

}  // namespace engine
