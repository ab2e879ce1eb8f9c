#pragma once
// The word-grid framework's pool of copies of one template. Objects handed out are switched on
// (or made visible, with FadeGroup); objects given back go under the pool's parent, switched off
// (or invisible). The pool holds handles, so an object destroyed elsewhere is simply forgotten.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GroupFader;
class SceneObject;
}  // namespace engine

namespace Tavolin {

class ObjectPool;

enum class PoolBehaviour { Deactivate = 0, FadeGroup = 1 };

// Carried by every pooled object.
class PoolObject : public engine::ComponentOf<PoolObject> {
 public:
  static constexpr const char* kTypeName = "PoolObject";
  PoolObject() = default;
  // A copy of a pooled object belongs to no pool.
  PoolObject(const PoolObject& o) : ComponentOf(o) {}

  bool isInPool = false;
  // The pool this object came from; none once that pool has gone.
  ObjectPool* pool() const;
  engine::GroupFader* fader() const { return fader_.get(); }

 private:
  friend class ObjectPool;
  ObjectPool* pool_ = nullptr;
  std::weak_ptr<void> poolAlive_;
  engine::Ref<engine::GroupFader> fader_;
};

class ObjectPool {
 public:
  ObjectPool(engine::SceneObject& objectTemplate, int initialSize, engine::SceneObject& parent,
             PoolBehaviour behaviour = PoolBehaviour::Deactivate);
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // A new switched-off object named `name` under `parent`: what is kept there stays hidden.
  static engine::SceneObject& CreatePoolContainer(engine::SceneObject& parent, const std::string& name);

  // A pooled object, made visible, moved under `parent` when one is given (keeping its local
  // layout); `madeNew` tells whether it had to be made.
  engine::SceneObject* GetObject(bool* madeNew = nullptr);
  engine::SceneObject* GetObject(engine::SceneObject& parent, bool* madeNew = nullptr);
  void ReturnObjectToPool(engine::SceneObject& object);
  void ReturnAllObjectsToPool();
  void DestroyAllObjects();

  // Every object made and still there, in creation order.
  std::vector<engine::SceneObject*> poolObjects() const;
  PoolBehaviour poolBehaviour() const { return behaviour_; }
  engine::SceneObject* parent() const { return parent_.get(); }

 private:
  engine::SceneObject& Make();
  void PutAway(engine::SceneObject& object, PoolObject& marker);

  engine::Ref<engine::SceneObject> template_;
  engine::Ref<engine::SceneObject> parent_;
  PoolBehaviour behaviour_;
  std::vector<engine::Ref<engine::SceneObject>> objects_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Tavolin
