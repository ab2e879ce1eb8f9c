/*
 * Hands out copies of a template and takes them back for reuse. A marker on the copy points to its
 * pool, which is how the static return finds where to park it, while the pool keeps references to
 * the markers. Destroying the pool only unlinks the copies; DestroyAllObjects destroys them and
 * the container.
 */
#include "games/crossword/framework/object_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace CrosswordGame {
using engine::Log;
using engine::SceneObject;

ObjectPool::ObjectPool(SceneObject& tpl, int initialSize, SceneObject& parent)
    : objectTemplate(&tpl), parking_(parent, "object_pool") {
  for (int i = 0; i < initialSize; ++i) CreateObject();
}

ObjectPool::~ObjectPool() {
  // Surviving copies would otherwise keep a pointer to a dead pool; a null one makes a later
  // return log an error.
  for (auto& m : pooledObjects)
    if (m) m->Pool = nullptr;
}

SceneObject* ObjectPool::CreateObject() {
  SceneObject* tpl = objectTemplate.get();
  SceneObject* container = parking_.container();
  if (!tpl || !container) return nullptr;
  SceneObject& copy = tpl->runtime().Copy(*tpl, container);
  auto& marker = copy.AddComponent<PooledObject>();
  marker.Pool = this;
  pooledObjects.emplace_back(&marker);
  return &copy;
}

SceneObject* ObjectPool::GetObject(SceneObject& parent) {
  if (!parking_.container()) return nullptr;
  if (SceneObject* parked = parking_.Unpark(parent)) return parked;
  SceneObject* o = CreateObject();
  // Moves the new copy out of the container it was created in.
  if (o) o->SetParent(parent);
  return o;
}

void ObjectPool::ReturnObjectToPool(SceneObject& object) {
  auto* marker = object.GetComponent<PooledObject>();
  if (!marker || !marker->Pool) {
    Log::Error("[ObjectPool] This object is not part of any pool");
    return;
  }
  marker->Pool->ReturnObjectToPool(*marker);
}

void ObjectPool::ReturnObjectToPool(PooledObject& marker) {
  // Searches all markers, so a return costs time in proportion to the pool's size.
  bool mine = std::any_of(pooledObjects.begin(), pooledObjects.end(), [&](auto& m) { return m.get() == &marker; });
  if (!mine) {
    Log::Error("[ObjectPool] This object is not part of this object pool");
    return;
  }
  parking_.Park(marker.object());
}

void ObjectPool::ReturnAllObjectsToPool() {
  if (!parking_.container()) return;
  // Skips copies that are gone or already parked.
  for (auto& m : pooledObjects)
    if (m && !parking_.IsParked(m->object())) parking_.Park(m->object());
}

void ObjectPool::DestroyAllObjects() {
  for (auto& m : pooledObjects) {
    if (!m) continue;
    m->Pool = nullptr;
    m->runtime().Destroy(m->object());
  }
  pooledObjects.clear();
  parking_.Destroy();
}

}  // namespace CrosswordGame
