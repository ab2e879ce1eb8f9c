#pragma once
// The crossword kit's object pool: copies of one template, parked under a container and handed
// out for reuse, so opening a puzzle or turning a page makes no new objects once warm.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_parking.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace CrosswordGame {

class ObjectPool;

// Marker on every object a pool made.
class PooledObject : public engine::ComponentOf<PooledObject> {
 public:
  static constexpr const char* kTypeName = "PooledObject";
  ObjectPool* Pool = nullptr;
};

class ObjectPool {
 public:
  ObjectPool(engine::SceneObject& objectTemplate, int initialSize, engine::SceneObject& parent);
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  engine::SceneObject* CreateObject();
  // The first parked copy (or a new one), moved under `parent` as its last child.
  engine::SceneObject* GetObject(engine::SceneObject& parent);
  template <typename T>
  T* GetObject(engine::SceneObject& parent) {
    engine::SceneObject* o = GetObject(parent);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static void ReturnObjectToPool(engine::SceneObject& object);
  void ReturnObjectToPool(PooledObject& marker);
  void ReturnAllObjectsToPool();
  void DestroyAllObjects();

  engine::SceneObject* poolContainer() const { return parking_.container(); }
  size_t size() const { return pooledObjects.size(); }

  engine::Ref<engine::SceneObject> objectTemplate;
  std::vector<engine::Ref<PooledObject>> pooledObjects;

 private:
  engine::ParkingLot parking_;  // the container "object_pool"
};

}  // namespace CrosswordGame
