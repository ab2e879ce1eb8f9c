#pragma once
// A background decoration: dots spawned at a steady rate drift across the area, and after each
// frame every two dots closer than dotLineThreshold1 are joined by a line whose opacity grows
// as they come closer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tavolin/ui/object_spawner.h"
#include "games/tilefind/decor/ui_line.h"

namespace Tavolin::Tilefind {

class ConnectionSpawner : public engine::ComponentOf<ConnectionSpawner, ObjectSpawner> {
 public:
  static constexpr const char* kTypeName = "ConnectionSpawner";
  ConnectionSpawner() = default;
  // Copies the configuration; a copy keeps its own dots and lines.
  ConnectionSpawner(const ConnectionSpawner& o)
      : ComponentOf(o),
        dotLineThreshold1(o.dotLineThreshold1),
        dotLineThreshold2(o.dotLineThreshold2),
        uiLineTemplate(o.uiLineTemplate) {}

  // Below this distance two dots are joined; at it the line is fully transparent.
  float dotLineThreshold1 = 0;
  // At this distance the line reaches the product of the two dots' opacities.
  float dotLineThreshold2 = 0;
  engine::Ref<UILine> uiLineTemplate;

  // Every dot this spawner has created, in creation order (pooled ones too).
  const std::vector<engine::Ref<Tavolin::SpawnObject>>& spawnedObjs() const { return spawnedObjs_; }
  // The line shown for a pair of dots, keyed "i_j" (indexes in spawnedObjs, lower first).
  const std::map<std::string, engine::Ref<UILine>>& activeUiLines() const { return activeUiLines_; }
  ObjectPool* uiLinePool() const { return uiLinePool_.get(); }

  // Takes a dot from the pool, tells it Spawned(), and remembers it when it was made new.
  void SpawnObject();

  void RemapRefs(const engine::RefMap& map) override {
    ObjectSpawner::RemapRefs(map);
    map.Remap(uiLineTemplate);
  }
  void OnStart() override;
  void OnFrame() override;
  // The pairing pass.
  void OnAfterFrame() override;

 private:
  std::unique_ptr<ObjectPool> uiLinePool_;
  std::vector<engine::Ref<Tavolin::SpawnObject>> spawnedObjs_;
  std::map<std::string, engine::Ref<UILine>> activeUiLines_;
  float spawnTimer_ = 0;
};

}  // namespace Tavolin::Tilefind
