#pragma once
// A small scene that puts the word-grid framework's pieces together: two screens switched with
// swipes and the back key, a settings popup with the two sound switches, drifting pieces from a
// spawner, a pulsing button and the on-screen log. Registered as "Tavolin_Framework".
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/random.h"
#include "games/tavolin/ui/object_spawner.h"

namespace engine {
class Runtime;
}

namespace Tavolin::Demo {

inline constexpr const char* kSceneName = "Tavolin_Framework";

void RegisterFrameworkDemoScene(engine::Runtime& runtime);

// The buttons' calls.
class DemoController : public engine::ComponentOf<DemoController> {
 public:
  static constexpr const char* kTypeName = "DemoController";
  void ShowSecond();
  void OpenSettings();
  void CloseSettings();
  void GoBack();
  void PulseBadge();
  engine::Ref<engine::SceneObject> badge;
  void RemapRefs(const engine::RefMap& map) override { map.Remap(badge); }
};

// A piece that rises across its parent while fading in, then fades out and goes back.
class DriftingPiece : public engine::ComponentOf<DriftingPiece, SpawnObject> {
 public:
  static constexpr const char* kTypeName = "DriftingPiece";
  DriftingPiece() = default;
  DriftingPiece(const DriftingPiece& o) : ComponentOf(o) {}
  void Spawned() override;

 private:
  engine::Random random_{0};
  bool seeded_ = false;
};

}  // namespace Tavolin::Demo
