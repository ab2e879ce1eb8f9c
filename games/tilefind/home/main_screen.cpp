/*
 * Keeps the play button in step with the player's progress and turns taps into a level start, a
 * screen change or a scene load. The button's text and its tap handler each work out the next
 * level from the manager's last completed level, so no stored copy can go stale between them.
 */
#include "games/tilefind/home/main_screen.h"

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {
namespace {
// Callers must handle null, since the fallback search may find nothing.
GameManager* Manager(engine::Runtime& runtime) {
  return GameManager::Exists(runtime) ? GameManager::Instance(runtime) : runtime.FindComponent<GameManager>();
}
}  // namespace

void MainScreen::Show(bool back, bool immediate) {
  Screen::Show(back, immediate);
  UpdatePlayButton();
}

void MainScreen::UpdatePlayButton() {
  GameManager* manager = Manager(runtime());
  if (!manager) return;
  // With 0 completed the default text stands; with 7, level 8 is looked up, and the button is
  // hidden if no pack holds it.
  const int32_t last = manager->LastCompletedLevel();
  bool shown = true;
  std::string text = "關卡 1";
  if (last != 0) {
    PackInfo* pack = nullptr;
    std::shared_ptr<LevelData> level;
    // The limit is tested first, because last + 1 would overflow at INT32_MAX.
    shown = last < INT32_MAX && manager->GetPackAndLevel(last + 1, pack, level) && level;
    if (shown) text = "關卡 " + std::to_string(level->LevelNumber());
  }
  if (engine::Label* label = playButtonText.get()) label->SetText(text);
  if (engine::SceneObject* button = playButton.get()) button->SetActive(shown);
}

void MainScreen::OnPlayButtonClicked() {
  GameManager* manager = Manager(runtime());
  if (!manager) return;
  if (manager->PackInfos().empty()) {
    engine::Log::Error("[MainScreen] There are no packs to play; the play button does nothing");
    return;
  }
  const int32_t last = manager->LastCompletedLevel();
  if (last == 0) {
    manager->StartLevel(0, 0);
    return;
  }
  PackInfo* pack = nullptr;
  std::shared_ptr<LevelData> level;
  if (last == INT32_MAX || !manager->GetPackAndLevel(last + 1, pack, level) || !pack || !level) return;
  // The ad's outcome is ignored and no callback is given: the level starts either way.
  manager->TryShowInterstitialAd(nullptr);
  manager->StartLevel(*pack, level);
}

void MainScreen::OnLevelListButtonClicked() {
  if (ScreenManager::Exists(runtime()))
    if (ScreenManager* screens = ScreenManager::Instance(runtime())) screens->Show("levels");
}

void MainScreen::OnOtherGamesButtonClicked() { runtime().LoadScene(otherGamesScene.empty() ? "Main" : otherGamesScene); }

void MainScreen::RemapRefs(const engine::RefMap& map) {
  Screen::RemapRefs(map);
  map.Remap(playButtonText, playButton);
}

}  // namespace Tavolin::Tilefind
