/*
 * Unlocks stage buttons from stored scores when the menu starts: it collects the numbered buttons,
 * then finds the highest stage whose score reaches levelScore.
 */
#include "games/menus/stage_menu.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"

namespace Menus {

std::string StageMenu::StageKey(int stage) const {
  // Stage 1 has no number in its key, while stage 2 puts "2" before "HighScore".
  return firstScene_ + (stage <= 1 ? std::string() : std::to_string(stage)) + "HighScore";
}

void StageMenu::OnStart() {
  buttons_.clear();
  for (int b = 2; b <= lastButton(); ++b) {
    const std::string name = "Button" + std::to_string(b);
    engine::SceneObject* found = runtime().Find(name);
    engine::Button* button = found ? found->GetComponent<engine::Button>() : nullptr;
    if (!button) engine::Log::Warning("[" + std::string(TypeName()) + "] No stage button named '" + name + "'");
    // A missing button still takes a slot, so index i always stands for Button(i+2).
    buttons_.emplace_back(button);
  }
  const engine::SettingsStore& settings = runtime().settings();
  // Searching downwards lets one high stage open all earlier buttons, whatever their own scores.
  for (int k = keyedStages_; k >= 1; --k) {
    if (settings.GetFloat(StageKey(k), 0) < static_cast<float>(levelScore)) continue;
    // Stage k's score opens Button2 .. Button(k+1), i.e. indices 0 .. k-1.
    for (int i = 0; i < k; ++i)
      if (engine::Button* button = buttons_[static_cast<size_t>(i)].get()) button->interactable = true;
    return;
  }
}

}  // namespace Menus
