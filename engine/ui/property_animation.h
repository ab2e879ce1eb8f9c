#pragma once
// One value of a scene object driven from a start to an end over frame time: the shared step of
// the interface kits' animations (see ui_property.h for what each value means). The owner feeds
// it frame seconds; it applies the eased value and says when the end was reached.
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/ui/ui_property.h"

namespace engine {

class SceneObject;

struct PropertyAnimation {
  // Exactly one of the two targets is used: a number property, or a colour.
  std::optional<UiProperty> property;
  std::optional<UiColour> colour;
  float from = 0, to = 1;
  Color fromColour, toColour;
  float duration = 0;                // seconds; 0 jumps to the end on the first step
  std::function<float(float)> ease;  // none: linear
  float elapsed = 0;

  // Progress in [0, 1] for the current elapsed time (1 when the duration is 0).
  float Progress() const;
  // Writes the value for the current elapsed time; false when the object lacks the part.
  bool Apply(SceneObject& object) const;
  // Advances by `seconds`, applies, and returns true once the end has been reached.
  bool Step(SceneObject& object, float seconds);
  // Reads the object's current value as the start value; false when it lacks the part.
  bool TakeCurrentAsStart(const SceneObject& object);
  // Swaps the start and end values (numbers and colours).
  void SwapEnds();
};

}  // namespace engine
