#pragma once
// The extra-words button: its ring shows how full the extra-word meter is, animating when an
// extra word is found (to full and then down to what is left after a payout), and it pulses
// when a word already found is traced again.
#include <cstdint>

#include "engine/core/ref.h"
#include "games/tavolin/ui/progress_ring_block.h"
#include "games/tavolin/ui/ui_helper.h"

namespace Tavolin::Tilefind {

class ExtraWordsButton : public engine::ComponentOf<ExtraWordsButton, UIHelper> {
 public:
  static constexpr const char* kTypeName = "ExtraWordsButton";
  ExtraWordsButton() = default;
  // A copy keeps the configuration, not the animation state.
  ExtraWordsButton(const ExtraWordsButton& o)
      : ComponentOf(o),
        progressRing(o.progressRing),
        ringAnimDuration(o.ringAnimDuration),
        pulseAmount(o.pulseAmount),
        pulseForce(o.pulseForce),
        pulseAnimDuration(o.pulseAnimDuration) {}

  engine::Ref<ProgressRingBlock> progressRing;
  float ringAnimDuration = 0;
  int32_t pulseAmount = 0;
  float pulseForce = 0;
  float pulseAnimDuration = 0;

  // Pulses the button's scale from its current scale.
  void Pulse();

  float CurrentPercent() const { return currentPercent; }
  float PrevPercent() const { return prevPercent; }
  bool IsAnimating() const { return isAnimating; }

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void RemapRefs(const engine::RefMap& map) override { map.Remap(progressRing); }

 protected:
  void OnExtraWordFound();
  // NumExtraWordLettersFound / ExtraWordsAmount from the game manager (0 when the amount is 0).
  float CurrentFraction() const;
  void ShowRing(float p);

  float currentPercent = 0;
  float prevPercent = 0;
  bool isAnimating = false;
  float timer = 0;

 private:
  int listenerId_ = 0;
  bool listening_ = false;
};

}  // namespace Tavolin::Tilefind
