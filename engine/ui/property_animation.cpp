/*
 * Turns elapsed time into an eased blend between two ends and writes it to one property or colour
 * of a scene object.
 */
#include "engine/ui/property_animation.h"

#include <algorithm>
#include <utility>

namespace engine {

float PropertyAnimation::Progress() const {
  // Also keeps zero out of the division below.
  if (duration <= 0) return 1;
  return std::min(elapsed, duration) / duration;
}

bool PropertyAnimation::Apply(SceneObject& object) const {
  const float t = Progress();
  const float e = ease ? ease(t) : t;
  if (colour) return WriteColour(object, *colour, LerpColour(fromColour, toColour, e));
  if (property) return WriteProperty(object, *property, Lerp(from, to, e));
  return false;
}

bool PropertyAnimation::Step(SceneObject& object, float seconds) {
  elapsed += seconds;
  // The result is dropped, so the animation still runs out on an object that lacks the part.
  Apply(object);
  return elapsed >= duration;
}

bool PropertyAnimation::TakeCurrentAsStart(const SceneObject& object) {
  if (colour) {
    auto c = ReadColour(object, *colour);
    if (!c) return false;
    fromColour = *c;
    return true;
  }
  if (!property) return false;
  auto v = ReadProperty(object, *property);
  if (!v) return false;
  from = *v;
  return true;
}

void PropertyAnimation::SwapEnds() {
  // elapsed stays as it is: a linear 0 to 10 at a quarter of its time goes from 2.5 to 7.5.
  std::swap(from, to);
  std::swap(fromColour, toColour);
}

}  // namespace engine
