#pragma once
// A ring that fills clockwise, drawn as two half-disc pieces: the first half turns in over the
// first half of the progress, the second over the rest.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class SceneObject;
}

namespace Tavolin {

class ProgressRingBlock : public engine::ComponentOf<ProgressRingBlock> {
 public:
  static constexpr const char* kTypeName = "ProgressRingBlock";
  ProgressRingBlock() = default;
  // A copy keeps the two pieces (re-pointed inside a copied template), not the progress.
  ProgressRingBlock(const ProgressRingBlock& o) : ComponentOf(o), firstHalf(o.firstHalf), secondHalf(o.secondHalf) {}

  engine::Ref<engine::SceneObject> firstHalf;
  engine::Ref<engine::SceneObject> secondHalf;

  // firstHalf's z angle becomes 180 - 180 * clamp(2p, 0, 1), secondHalf's
  // 180 - 180 * clamp(2p - 1, 0, 1); their other angles stay.
  void SetProgress(float p);
  float Progress() const { return progress_; }

  void OnCreated() override;
  void RemapRefs(const engine::RefMap& map) override { map.Remap(firstHalf, secondHalf); }

 private:
  float progress_ = 0;
};

}  // namespace Tavolin
