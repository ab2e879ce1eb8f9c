/*
 * Moves a progress ring to follow the game manager's extra-word counts. OnStart puts the ring at
 * the current fraction at once and subscribes to OnExtraWordFound. Each event then sets a start
 * and an end fraction and restarts the timer, and OnFrame draws the ring between the two until the
 * timer reaches ringAnimDuration. OnDestroyed drops the subscription if OnStart got far enough to
 * make it.
 */
#include "games/tilefind/screens/extra_words_button.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {

namespace {
GameManager* Manager(engine::Runtime& runtime) {
  return GameManager::Exists(runtime) ? GameManager::Instance(runtime) : nullptr;
}
}  // namespace

float ExtraWordsButton::CurrentFraction() const {
  const GameManager* manager = Manager(runtime());
  // The amount is the divisor below, so zero or less reads as an empty meter.
  if (!manager || manager->ExtraWordsAmount() <= 0) return 0;
  return static_cast<float>(manager->NumExtraWordLettersFound()) / static_cast<float>(manager->ExtraWordsAmount());
}

void ExtraWordsButton::ShowRing(float p) {
  if (auto* ring = progressRing.get()) ring->SetProgress(p);
}

void ExtraWordsButton::OnStart() {
  currentPercent = std::clamp(CurrentFraction(), 0.0f, 1.0f);
  prevPercent = currentPercent;
  ShowRing(currentPercent);
  GameManager* manager = Manager(runtime());
  if (!manager) {
    engine::Log::Error("[ExtraWordsButton] There is no GameManager; the ring stays as it is");
    return;
  }
  // The listener looks the button up through a Ref on each call, so an event that comes after the
  // button is gone does nothing.
  engine::Ref<ExtraWordsButton> self(this);
  listenerId_ = manager->OnExtraWordFound.AddListener([self] {
    if (ExtraWordsButton* b = self.get()) b->OnExtraWordFound();
  });
  listening_ = true;
}

void ExtraWordsButton::OnDestroyed() {
  if (!listening_) return;
  listening_ = false;
  if (GameManager* manager = Manager(runtime())) manager->OnExtraWordFound.RemoveListener(listenerId_);
}

void ExtraWordsButton::OnExtraWordFound() {
  // Read before the manager takes a full meter's overflow away: a filled meter reads 1.
  prevPercent = currentPercent;
  // More letters than the meter holds still read as full: 12 of 10 gives 1, not 1.2.
  currentPercent = std::clamp(CurrentFraction(), 0.0f, 1.0f);
  timer = 0;
  isAnimating = true;
}

void ExtraWordsButton::OnFrame() {
  if (!isAnimating) return;
  timer += runtime().time().deltaTime;
  // Without a duration t is 1, so the ring jumps to its end in one frame.
  const float t = ringAnimDuration > 0 ? std::clamp(timer / ringAnimDuration, 0.0f, 1.0f) : 1.0f;
  ShowRing(prevPercent + (currentPercent - prevPercent) * t);
  if (timer < ringAnimDuration) return;
  isAnimating = false;
  if (currentPercent >= 1 && prevPercent < 1) {
    // The meter paid out: run down from full to what is left (once, so a meter that was not
    // emptied cannot keep the ring turning).
    prevPercent = 1;
    // With 2 of 10 letters left after the payout, the second run goes from 1 down to 0.2.
    currentPercent = std::clamp(CurrentFraction(), 0.0f, 1.0f);
    timer = 0;
    isAnimating = true;
  }
}

void ExtraWordsButton::Pulse() {
  Tavolin::UIHelper::Pulse(RectT().localScale.x, pulseAmount, pulseForce, pulseAnimDuration);
}

}  // namespace Tavolin::Tilefind
