#pragma once
// Decorative pieces that come and go: a spawner takes a piece from its pool every `spawnRate`
// seconds and tells it Spawned(); a piece returns itself with Die() or after FadeOut().
#include <memory>

#include "engine/core/ref.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tavolin/ui/ui_helper.h"

namespace Tavolin {

class SpawnObject : public engine::ComponentOf<SpawnObject, UIHelper> {
 public:
  static constexpr const char* kTypeName = "SpawnObject";
  SpawnObject() = default;
  SpawnObject(const SpawnObject& o) : ComponentOf(o) {}

  // The rectangle of the object this piece sits under.
  engine::UiRect* ParentRectT() const;
  virtual void Spawned() {}
  // Back to the pool it came from.
  void Die();
  // Alpha from 0 to 1 over `duration`.
  void FadeIn(float duration);
  // Alpha to 0 over `duration`, then back to the pool.
  void FadeOut(float duration);
};

class ObjectSpawner : public engine::ComponentOf<ObjectSpawner, UIHelper> {
 public:
  static constexpr const char* kTypeName = "ObjectSpawner";
  ObjectSpawner() = default;
  // A copy gets a pool of its own when it starts.
  ObjectSpawner(const ObjectSpawner& o)
      : ComponentOf(o), spawnObjectTemplate(o.spawnObjectTemplate), spawnRate(o.spawnRate) {}

  engine::Ref<SpawnObject> spawnObjectTemplate;
  float spawnRate = 1;  // seconds between spawns; 0: one every frame

  ObjectPool* pool() const { return pool_.get(); }

  void RemapRefs(const engine::RefMap& map) override { map.Remap(spawnObjectTemplate); }
  void OnStart() override;
  void OnFrame() override;

 private:
  std::unique_ptr<ObjectPool> pool_;
  float timer_ = 0;
};

}  // namespace Tavolin
