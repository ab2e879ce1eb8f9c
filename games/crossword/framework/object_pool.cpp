#include "games/crossword/framework/object_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace CrosswordGame {
using engine::Log;
using engine::SceneObject;

ObjectPool::ObjectPool(SceneObject& tpl, int initialSize, SceneObject& parent) : objectTemplate(&tpl) {
  poolContainer_ = &parent.AddChild("object_pool");
  for (int i = 0; i < initialSize; ++i) CreateObject();
}

ObjectPool::~ObjectPool() {
  for (auto& m : pooledObjects)
    if (m) m->Pool = nullptr;
}

SceneObject* ObjectPool::CreateObject() {
  SceneObject* tpl = objectTemplate.get();
  SceneObject* container = poolContainer_.get();
  if (!tpl || !container) return nullptr;
  SceneObject& copy = tpl->runtime().Copy(*tpl, container);
  auto& marker = copy.AddComponent<PooledObject>();
  marker.Pool = this;
  pooledObjects.emplace_back(&marker);
  return &copy;
}

SceneObject* ObjectPool::GetObject(SceneObject& parent) {
  SceneObject* container = poolContainer_.get();
  if (!container) return nullptr;
  SceneObject* o = container->ChildCount() > 0 ? container->Child(0) : CreateObject();
  if (!o) return nullptr;
  o->SetParent(parent);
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
  bool mine = std::any_of(pooledObjects.begin(), pooledObjects.end(), [&](auto& m) { return m.get() == &marker; });
  if (!mine) {
    Log::Error("[ObjectPool] This object is not part of this object pool");
    return;
  }
  if (SceneObject* c = poolContainer_.get()) marker.object().SetParent(*c);
}

void ObjectPool::ReturnAllObjectsToPool() {
  SceneObject* c = poolContainer_.get();
  if (!c) return;
  for (auto& m : pooledObjects)
    if (m && m->objectPtr()->parent() != c) m->object().SetParent(*c);
}

void ObjectPool::DestroyAllObjects() {
  for (auto& m : pooledObjects) {
    if (!m) continue;
    m->Pool = nullptr;
    m->runtime().Destroy(m->object());
  }
  pooledObjects.clear();
  if (SceneObject* c = poolContainer_.get()) c->runtime().Destroy(*c);
  poolContainer_.Reset();
}

}  // namespace CrosswordGame
