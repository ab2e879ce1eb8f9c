/*
 * A spawner counts a timer down each frame and, when it runs out, takes a piece from a pool that
 * it creates at start with itself as parent. A piece needs no link to its spawner: it goes back
 * through the marker its pool left on it, either directly or when a fade ends.
 */
#include "games/tavolin/ui/object_spawner.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/group_fader.h"
#include "games/tavolin/ui/ui_animation.h"

namespace Tavolin {
using engine::SceneObject;

engine::UiRect* SpawnObject::ParentRectT() const {
  SceneObject* p = object().parent();
  return p ? &p->rect() : nullptr;
}

void SpawnObject::Die() {
  PoolObject* marker = object().GetComponent<PoolObject>();
  if (ObjectPool* pool = marker ? marker->pool() : nullptr) {
    pool->ReturnObjectToPool(object());
  } else {
    engine::Log::Warning("[ObjectPool] ReturnToPool: the object " + object().name() + " does not belong to any pool");
  }
}

void SpawnObject::FadeIn(float duration) {
  CG().alpha = 0;
  UIAnimation::Alpha(object(), 0, 1, duration).Play();
}

void SpawnObject::FadeOut(float duration) {
  CG();
  UIAnimation& a = UIAnimation::Alpha(object(), 0, duration);
  engine::Ref<SpawnObject> self(this);
  // Pieces are reused, so a listener left from an earlier fade is dropped before this one is
  // added; otherwise one fade could call Die() more than once.
  a.OnAnimationFinished.RemoveAllListeners();
  a.OnAnimationFinished.AddListener([self](SceneObject&) {
    if (SpawnObject* s = self.get()) s->Die();
  });
  a.Play();
}

void ObjectSpawner::OnStart() {
  if (!spawnObjectTemplate) {
    engine::Log::Error("[ObjectSpawner] " + object().name() + " has no spawn object template");
    return;
  }
  pool_ = std::make_unique<ObjectPool>(spawnObjectTemplate->object(), 0, object());
}

void ObjectSpawner::OnFrame() {
  if (!pool_) return;
  timer_ -= runtime().deltaTime();
  if (timer_ > 0) return;
  if (SceneObject* piece = pool_->GetObject(object()))
    if (auto* s = piece->GetComponent<SpawnObject>()) s->Spawned();
  // The timer restarts from the full rate and drops any overshoot: at rate 1, a frame of 2.5
  // seconds gives one spawn, not two.
  timer_ = spawnRate;
}

}  // namespace Tavolin
