/*
 * Runs the overlay shown after a level. PrepareFor fills the texts and words while it is hidden;
 * ShowLevelComplete sets them from the manager's new state and starts a routine that fades the
 * overlay in and then moves the pack's progress bar. When the level is the last of its pack, the
 * reward is added too and a second routine fades the coin block away. Hide stops both routines and
 * returns to the hidden state that OnCreated sets.
 */
#include "games/tilefind/screens/level_complete_handler.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/group_fader.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/learner/learner.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {

namespace {
GameManager* Manager(engine::Runtime& runtime) {
  return GameManager::Exists(runtime) ? GameManager::Instance(runtime) : nullptr;
}

// Fills the first {0} and the first {1}: "{0} / {1}" with 3 and 20 gives "3 / 20". A pattern
// without one of them is left as it is there.
std::string Format(const std::string& pattern, int32_t a, int32_t b) {
  std::string out = pattern;
  for (auto [key, value] : {std::pair<const char*, int32_t>{"{0}", a}, {"{1}", b}}) {
    const size_t at = out.find(key);
    if (at != std::string::npos) out.replace(at, 3, std::to_string(value));
  }
  return out;
}
}  // namespace

void LevelCompleteHandler::OnCreated() {
  // Hidden until a level is completed; a hidden overlay lets presses through to the board.
  engine::GroupFader& cg = CG();
  cg.alpha = 0;
  cg.interactable = false;
  cg.blocksInput = false;
}

void LevelWordButton::OnClicked() {
  // The word is empty until FillWords gives the button one.
  if (!word.empty()) Learner::ShowEntryCard(runtime(), word);
}

void LevelCompleteHandler::ShowWords(const std::vector<engine::Text>& words) { FillWords(words, true); }

// Here `used` counts buttons taken, not words read. If 3 of 5 words have entries, buttons 0 to 2
// are filled and the rest are hidden.
void LevelCompleteHandler::FillWords(const std::vector<engine::Text>& words, bool noteLeftOut) {
  size_t used = 0;
  for (const engine::Text& w : words) {
    if (!Learner::HasEntry(runtime(), w)) continue;
    if (used >= wordButtons.size()) {
      // PrepareFor passes false, so the same words are not reported both while preparing and when
      // shown.
      if (noteLeftOut)
        engine::Log::Info("[LevelCompleteHandler] More words with entries than buttons; \"" + engine::ToUtf8(w) +
                        "\" and later ones are left out");
      break;
    }
    engine::SceneObject* o = wordButtons[used++].get();
    if (!o) continue;
    if (auto* b = o->GetComponent<LevelWordButton>()) {
      b->word = w;
      if (auto* l = b->wordText.get()) l->SetText(w);
    }
    o->SetActive(true);
  }
  // Switches off buttons that an earlier, longer list had turned on.
  for (size_t i = used; i < wordButtons.size(); ++i)
    if (engine::SceneObject* o = wordButtons[i].get()) o->SetActive(false);
  if (engine::SceneObject* c = wordsContainer.get()) c->SetActive(used > 0);
}

void LevelCompleteHandler::Hide() {
  // The routines stop before the alpha is reset. The fade is an animation of its own, so it is
  // stopped separately; left running, it would raise the alpha again.
  StopRoutine(overlay_);
  StopRoutine(coinFade_);
  if (UIAnimation* fade = UIAnimation::GetAnimation(object(), UIAnimation::Type::Alpha)) fade->Stop();
  engine::GroupFader& cg = CG();
  cg.alpha = 0;
  cg.interactable = false;
  cg.blocksInput = false;
}

void LevelCompleteHandler::PrepareFor(int32_t levelNumber, const std::vector<engine::Text>& words) {
  // An overlay that is already showing keeps its texts.
  if (CG().alpha > 0) return;
  FillWords(words, false);
  GameManager* manager = Manager(runtime());
  if (!manager) return;
  // As GameManager::LevelCompleted will have it: a first completion moves the last completed
  // level on and shows the level's place in its pack.
  const bool first = static_cast<int64_t>(levelNumber) == static_cast<int64_t>(manager->LastCompletedLevel()) + 1;
  // With level 11 last completed, finishing 12 gives 13. Playing level 5 again is no first
  // completion, so the number stays at 12.
  const int32_t next = (first ? levelNumber : manager->LastCompletedLevel()) + 1;
  if (auto* label = nextLevelText.get()) label->SetText("關卡 " + std::to_string(next));
  const PackInfo* pack = manager->ActivePackInfo();
  if (!first || !pack) return;
  if (auto* label = coinAmountText.get()) label->SetText("x" + std::to_string(manager->PackCompleteReward()));
  if (auto* label = rewardProgressText.get())
    label->SetText(Format("{0} / {1}", levelNumber - pack->FromLevelNumber + 1, pack->NumLevelsInPack()));
}

void LevelCompleteHandler::ShowLevelComplete(int32_t levelNumber) {
  GameManager* manager = Manager(runtime());
  if (!manager) {
    engine::Log::Error("[LevelCompleteHandler] There is no GameManager; the overlay is not shown");
    return;
  }
  // Ends what an earlier showing left running, so that two routines do not move the same bar or
  // coins.
  StopRoutine(overlay_);
  StopRoutine(coinFade_);
  if (auto* label = nextLevelText.get()) label->SetText("關卡 " + std::to_string(manager->LastCompletedLevel() + 1));

  engine::SceneObject* progressBlock = rewardProgressSlider.get() ? rewardProgressSlider->objectPtr() : nullptr;
  const PackInfo* pack = manager->ActivePackInfo();
  if (runtime().settings().GetInt("isReplay", 0) == 1 || !pack) {
    if (!pack && runtime().settings().GetInt("isReplay", 0) != 1)
      engine::Log::Error("[LevelCompleteHandler] There is no active pack; the overlay shows without its progress bar");
    if (progressBlock) progressBlock->SetActive(false);
    // The negative start value tells OverlayRoutine to end after the fade, with no bar to move.
    overlay_ = StartRoutine(OverlayRoutine(-1, -1));
    return;
  }

  if (progressBlock) progressBlock->SetActive(true);
  // A finished pack left the coins faded out and switched off, so they are brought back: any
  // running fade is stopped first, then the alpha set to 1.
  if (auto* coins = coinContainer.get()) {
    coins->SetActive(true);
    if (UIAnimation* fade = UIAnimation::GetAnimation(*coins, UIAnimation::Type::Alpha)) fade->Stop();
    if (auto* cg = coins->GetComponent<engine::GroupFader>()) cg->alpha = 1;
  }
  if (auto* label = coinAmountText.get()) label->SetText("x" + std::to_string(manager->PackCompleteReward()));
  // Kept at 1 or more because it divides below.
  const int32_t count = std::max(1, pack->NumLevelsInPack());
  // The place counts from 1. In a pack of 10 levels that starts at level 11, level 13 is 3, and
  // the bar runs from 0.2 to 0.3.
  const int32_t p = levelNumber - pack->FromLevelNumber + 1;
  if (auto* label = rewardProgressText.get()) label->SetText(Format("{0} / {1}", p, pack->NumLevelsInPack()));
  const float from = static_cast<float>(p - 1) / static_cast<float>(count);
  const float to = static_cast<float>(p) / static_cast<float>(count);
  // The bar stands at its start value during the fade-in; otherwise it would show the last one
  // until the routine moves it.
  if (auto* slider = rewardProgressSlider.get()) slider->SetValue(from);
  overlay_ = StartRoutine(OverlayRoutine(from, to));

  if (p == pack->NumLevelsInPack()) {
    // The coins wait until the overlay is in and the bar has run: 0.35 + 0.6 = 0.95 seconds with
    // the durations set in BuildLevelCompleteOverlay.
    const float delay = fadeInAnimDuration + progressBarAnimDuration;
    if (engine::SceneObject* marker = coinMarker.get()) {
      manager->AddCoinsAnimate(manager->PackCompleteReward(), marker->rect(), delay);
    } else {
      engine::Log::Error("[LevelCompleteHandler] coinMarker is not set; the pack reward is added without flying");
      manager->AddCoins(manager->PackCompleteReward());
    }
    coinFade_ = StartRoutine(FadeCoinContainer(delay));
  }
}

engine::Routine LevelCompleteHandler::OverlayRoutine(float fromValue, float toValue) {
  // Fade in: interactive and blocking at once, visible over the fade.
  engine::GroupFader& cg = CG();
  cg.interactable = true;
  cg.blocksInput = true;
  UIAnimation& fade = UIAnimation::Alpha(object(), 1, fadeInAnimDuration);
  fade.Play();
  // The animation plays by itself; the wait of the same length holds the bar back until it is
  // done.
  co_await engine::WaitSeconds(fadeInAnimDuration);
  if (fromValue < 0) co_return;

  float elapsed = 0;
  // The bar is set before the end test, so it lands on toValue exactly. With no duration t is 1 on
  // the first pass and the loop ends without waiting a frame.
  for (;;) {
    const float t = progressBarAnimDuration > 0 ? std::clamp(elapsed / progressBarAnimDuration, 0.0f, 1.0f) : 1.0f;
    if (auto* slider = rewardProgressSlider.get()) slider->SetValue(fromValue + (toValue - fromValue) * t);
    if (t >= 1) break;
    co_await engine::NextFrame();
    elapsed += runtime().time().deltaTime;
  }
}

engine::Routine LevelCompleteHandler::FadeCoinContainer(float delay) {
  co_await engine::WaitSeconds(delay);
  engine::Ref<engine::SceneObject> coins = coinContainer;
  if (!coins.get()) co_return;
  UIAnimation& fade = UIAnimation::Alpha(*coins, 0, progressBarAnimDuration);
  fade.Play();
  co_await engine::WaitSeconds(progressBarAnimDuration);
  // Looked up again, since the object may have gone during the wait.
  if (engine::SceneObject* c = coins.get()) c->SetActive(false);
}

}  // namespace Tavolin::Tilefind
