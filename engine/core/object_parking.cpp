/*
 * Keeps idle objects as children of one container and hands them back from the front, so the child
 * order is the whole record of what is parked. The container is held by a Ref: once it is
 * destroyed, parking does nothing and the queries report an empty lot.
 */
#include "engine/core/object_parking.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

ParkingLot::ParkingLot(SceneObject& parent, std::string name, bool switchedOff) {
  SceneObject& c = parent.AddChild(std::move(name));
  if (switchedOff) c.SetActive(false);
  container_ = &c;
}

bool ParkingLot::IsParked(const SceneObject& o) const {
  const SceneObject* c = container_.get();
  return c && o.parent() == c;
}

size_t ParkingLot::ParkedCount() const {
  const SceneObject* c = container_.get();
  return c ? c->ChildCount() : 0;
}

void ParkingLot::Park(SceneObject& o) {
  if (SceneObject* c = container_.get()) o.SetParent(*c);
}

SceneObject* ParkingLot::FirstParked() const {
  const SceneObject* c = container_.get();
  return c && c->ChildCount() > 0 ? c->Child(0) : nullptr;
}

SceneObject* ParkingLot::Unpark(SceneObject& parent) {
  SceneObject* o = FirstParked();
  if (o) o->SetParent(parent);
  return o;
}

void ParkingLot::Destroy() {
  if (SceneObject* c = container_.get()) c->runtime().Destroy(*c);
  // Destruction waits for the end of the frame, so the reference is dropped here to make the lot
  // read as empty at once.
  container_.Reset();
}

}  // namespace engine
