#pragma once
// The colour of an object's material: it tints every graphic the object draws (multiplied with
// the graphic's own colour), as a renderer's material colour does.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Material : public ComponentOf<Material> {
 public:
  static constexpr const char* kTypeName = "Material";
  Color color = Color::White();
};

}  // namespace engine
