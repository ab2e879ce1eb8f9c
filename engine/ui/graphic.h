#pragma once
// Base of everything drawn in the UI: a colour and whether it takes pointer input.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Takes pointer presses (the topmost such graphic under the pointer receives them).
  bool raycastTarget = true;
};

}  // namespace engine
