#pragma once
// A parking place for reusable objects. Pools (the crossword kit's, the word-grid framework's)
// keep the copies they are not using here: a parked object is a child of the lot's container,
// and taking one out moves it under its new parent as the last child, keeping its local layout.
// The owner puts the container where parked objects are not drawn, or makes it switched off.
#include <cstddef>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class SceneObject;

class ParkingLot {
 public:
  ParkingLot() = default;
  // Creates the container, a child named `name` of `parent`; switched off when `switchedOff`.
  ParkingLot(SceneObject& parent, std::string name, bool switchedOff = false);

  SceneObject* container() const { return container_.get(); }
  bool IsParked(const SceneObject& o) const;
  size_t ParkedCount() const;
  // Moves `o` into the lot as its last parked object. No-op when the lot has gone.
  void Park(SceneObject& o);
  // The first parked object, or none.
  SceneObject* FirstParked() const;
  // Moves the first parked object under `parent` (as its last child) and returns it; none when
  // nothing is parked.
  SceneObject* Unpark(SceneObject& parent);
  // Destroys the container with whatever is parked in it (end of frame) and forgets it.
  void Destroy();

 private:
  Ref<SceneObject> container_;
};

}  // namespace engine
