/*
 * Binds one button to one hint of the game manager. OnStart copies the hint's info, draws the
 * first state and subscribes to stock changes; a change to this hint's id redraws it through
 * UpdateState. Clicks go straight to the manager, and the display waits for its event.
 */
#include "games/tilefind/screens/hint_button.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {

namespace {
GameManager* Manager(engine::Runtime& runtime) {
  return GameManager::Exists(runtime) ? GameManager::Instance(runtime) : nullptr;
}
}  // namespace

void HintButton::OnStart() {
  GameManager* manager = Manager(runtime());
  if (!manager) {
    engine::Log::Error("[HintButton] There is no GameManager; the button " + object().name() + " stays unset");
    return;
  }
  const HintInfo* info = manager->GetHintInfo(hintId);
  if (!info) {
    engine::Log::Error("[HintButton] There is no hint info with id: " + hintId);
    return;
  }
  // Set before UpdateState, which returns early without it.
  hintInfo_ = *info;
  UpdateState();
  engine::Ref<HintButton> self(this);
  listenerId_ = manager->OnHintAmountUpdated.AddListener([self](const std::string& id) {
    if (HintButton* b = self.get()) b->OnHintAmountUpdated(id);
  });
  listening_ = true;
}

void HintButton::OnDestroyed() {
  if (!listening_) return;
  listening_ = false;
  if (GameManager* manager = Manager(runtime())) manager->OnHintAmountUpdated.RemoveListener(listenerId_);
}

void HintButton::OnHintAmountUpdated(const std::string& id) {
  // The event carries the id of the hint that changed, and other hints' changes are ignored.
  if (id == hintId) UpdateState();
}

void HintButton::UpdateState() {
  const GameManager* manager = Manager(runtime());
  if (!manager || !hintInfo_) return;
  const auto& amounts = manager->HintAmounts();
  const auto it = amounts.find(hintId);
  // A hint without an entry counts as none in stock.
  const int32_t a = it == amounts.end() ? 0 : it->second;
  // The two tests are opposites for whole numbers, so one block shows at a time: a stock of 0
  // shows the price, 3 shows the badge.
  if (auto* cost = costContainer.get()) cost->SetActive(a < 1);
  if (auto* amount = amountContainer.get()) amount->SetActive(a > 0);
  if (auto* label = costText.get()) label->SetText(std::to_string(hintInfo_->cost));
  if (auto* label = amountText.get()) label->SetText(std::to_string(a));
}

void HintButton::OnClicked() {
  if (GameManager* manager = Manager(runtime())) {
    manager->UseHint(hintId);
  } else {
    engine::Log::Error("[HintButton] There is no GameManager to use the hint " + hintId);
  }
}

}  // namespace Tavolin::Tilefind
