#pragma once
// A ring of two halves that turn to show a fraction, with a percent label.
#include "engine/core/component.h"
#include "engine/ui/label.h"

namespace CrosswordGame {

class ProgressRing : public engine::ComponentOf<ProgressRing> {
 public:
  static constexpr const char* kTypeName = "ProgressRing";
  engine::Ref<engine::SceneObject> firstHalf, secondHalf;
  engine::Ref<engine::Label> percentText;

  // `percent` is a fraction from 0 to 1.
  void SetProgress(float percent);
  // `completed` of `total`: the same turn, and the percent computed from the whole numbers, so
  // that no rounding of the fraction moves it off the rule.
  void SetProgress(int completed, int total);
  static int PercentNumber(float percent);
  static int PercentNumber(int completed, int total);
  void OnCreated() override { SetProgress(0); }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(firstHalf, secondHalf, percentText); }
};

}  // namespace CrosswordGame
