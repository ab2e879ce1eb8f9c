/*
 * Copies of a template are made on demand, marked with a PoolObject and kept in one list whether
 * in use or not; the marker's isInPool flag tells which. Making a copy ends with putting it away,
 * so fresh and reused objects are shown by the same steps in GetObject. Each marker keeps a
 * pointer to its pool beside a weak token, through which a return finds the owner or learns that
 * it has gone.
 */
#include "games/tavolin/ui/object_pool.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/group_fader.h"

namespace Tavolin {
using engine::SceneObject;

// The token expires when the pool's alive_ is destroyed, so the raw pointer is not handed out
// after that.
ObjectPool* PoolObject::pool() const { return poolAlive_.expired() ? nullptr : pool_; }

ObjectPool::ObjectPool(SceneObject& objectTemplate, int initialSize, SceneObject& parent, PoolBehaviour behaviour)
    : template_(&objectTemplate), parent_(&parent), behaviour_(behaviour) {
  for (int i = 0; i < initialSize; ++i) Make();
}

SceneObject& ObjectPool::CreatePoolContainer(SceneObject& parent, const std::string& name) {
  SceneObject& c = parent.AddChild(name);
  c.SetActive(false);
  return c;
}

SceneObject& ObjectPool::Make() {
  SceneObject* where = parent_.get();
  // If the pool's parent has gone, the copy is placed beside the template instead.
  SceneObject& copy = template_->runtime().Copy(*template_, where ? where : template_->parent());
  PoolObject* marker = copy.GetComponent<PoolObject>();
  if (!marker) marker = &copy.AddComponent<PoolObject>();
  marker->pool_ = this;
  marker->poolAlive_ = alive_;
  if (behaviour_ == PoolBehaviour::FadeGroup) {
    engine::GroupFader* f = copy.GetComponent<engine::GroupFader>();
    marker->fader_ = f ? f : &copy.AddComponent<engine::GroupFader>();
    // FadeGroup hides by alpha alone, so a copy of a switched-off template has to be switched on
    // here; GetObject will not do it.
    copy.SetActive(true);
  }
  objects_.push_back(&copy);
  PutAway(copy, *marker);
  return copy;
}

void ObjectPool::PutAway(SceneObject& object, PoolObject& marker) {
  if (SceneObject* p = parent_.get(); p && object.parent() != p) object.SetParent(*p);
  if (behaviour_ == PoolBehaviour::FadeGroup && marker.fader_) {
    marker.fader_->alpha = 0;
    marker.fader_->interactable = false;
    marker.fader_->blocksInput = false;
  } else {
    object.SetActive(false);
  }
  marker.isInPool = true;
}

SceneObject* ObjectPool::GetObject(bool* madeNew) {
  // Dead handles go first, because the search below dereferences each entry without a check.
  std::erase_if(objects_, [](const engine::Ref<SceneObject>& r) { return !r || r->IsDestroying(); });
  SceneObject* found = nullptr;
  // The first free object in creation order wins, not the one returned last.
  for (auto& r : objects_) {
    PoolObject* m = r->GetComponent<PoolObject>();
    if (m && m->isInPool) {
      found = r.get();
      break;
    }
  }
  if (madeNew) *madeNew = found == nullptr;
  if (!found) {
    if (!template_) {
      engine::Log::Error("[ObjectPool] GetObject: the template has gone; no object can be made");
      return nullptr;
    }
    found = &Make();
  }
  PoolObject& marker = *found->GetComponent<PoolObject>();
  if (behaviour_ == PoolBehaviour::FadeGroup && marker.fader_) {
    marker.fader_->alpha = 1;
    marker.fader_->interactable = true;
    marker.fader_->blocksInput = true;
  } else {
    found->SetActive(true);
  }
  marker.isInPool = false;
  return found;
}

SceneObject* ObjectPool::GetObject(SceneObject& parent, bool* madeNew) {
  SceneObject* o = GetObject(madeNew);
  if (o && o->parent() != &parent) o->SetParent(parent);
  return o;
}

void ObjectPool::ReturnObjectToPool(SceneObject& object) {
  PoolObject* marker = object.GetComponent<PoolObject>();
  ObjectPool* owner = marker ? marker->pool() : nullptr;
  if (!owner) {
    engine::Log::Warning("[ObjectPool] ReturnToPool: the object " + object.name() + " does not belong to any pool");
    return;
  }
  // An object handed to the wrong pool is passed on to its owner, so callers need not know which
  // pool made it.
  if (owner != this) {
    owner->ReturnObjectToPool(object);
    return;
  }
  PutAway(object, *marker);
}

void ObjectPool::ReturnAllObjectsToPool() {
  for (SceneObject* o : poolObjects()) ReturnObjectToPool(*o);
}

void ObjectPool::DestroyAllObjects() {
  // The loop runs over a separate list of pointers, so it does not depend on objects_ while
  // objects are being destroyed. The pool stays usable afterwards and makes new copies when asked.
  for (SceneObject* o : poolObjects()) o->runtime().Destroy(*o);
  objects_.clear();
}

std::vector<SceneObject*> ObjectPool::poolObjects() const {
  std::vector<SceneObject*> out;
  for (auto& r : objects_)
    if (r && !r->IsDestroying()) out.push_back(r.get());
  return out;
}

}  // namespace Tavolin
