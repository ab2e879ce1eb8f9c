#include "games/tilefind/progress/game_manager.h"

#include "games/tilefind/game/game_controller.h"

namespace Tavolin::Tilefind {

GameManager::GameManager(const GameManager& o)
    : ComponentOf(o),
      gameController(o.gameController),
      startingCoins(o.startingCoins),
      packCompleteReward(o.packCompleteReward),
      extraWordsAmount(o.extraWordsAmount),
      extraWordsReward(o.extraWordsReward),
      extraWordsFile(o.extraWordsFile),
      packInfos(o.packInfos),
      hintInfos(o.hintInfos),
      timeBetweenAds(o.timeBetweenAds),
      minLevelsTillNextAd(o.minLevelsTillNextAd),
      numLevelsTillFirstAd(o.numLevelsTillFirstAd),
      adShowingIntercept(o.adShowingIntercept),
      disableLevelLocking(o.disableLevelLocking),
      freeHints(o.freeHints),
      startOnLevel(o.startOnLevel),
      startWithCoins(o.startWithCoins) {}

const std::unordered_set<engine::Text, TextHash>& GameManager::ExtraWords() const { return extraWords_; }
bool GameManager::ExtraWordsReady() const { return true; }

void GameManager::OnSingletonCreated() {}
void GameManager::StartLevel(int32_t, int32_t) {}
void GameManager::StartLevel(PackInfo&, const std::shared_ptr<LevelData>&) {}
void GameManager::StartNextLevel() {}
bool GameManager::GetPackAndLevel(int32_t, PackInfo*& packInfo, std::shared_ptr<LevelData>& levelData) {
  packInfo = nullptr;
  levelData.reset();
  return false;
}
bool GameManager::IsLevelLocked(int32_t) const { return false; }
void GameManager::LevelCompleted(int32_t) {}
const HintInfo* GameManager::GetHintInfo(const std::string&) const { return nullptr; }
GameManager::HintUse GameManager::CanUseHint(const HintInfo&) const { return {}; }
void GameManager::UseHint(const std::string&) {}
void GameManager::AddHint(const std::string&, int32_t) {}
void GameManager::AddCoins(int32_t amount) { AddCoins(amount, true); }
void GameManager::AddCoins(int32_t, bool) {}
void GameManager::AddCoinsAnimate(int32_t, engine::UiRect&, float) {}
void GameManager::ExtraWordFound(const engine::Text&) {}
void GameManager::ShowExtraWords() {}
bool GameManager::TryShowInterstitialAd(std::function<void()>) { return false; }
engine::json::Value GameManager::Save() { return engine::json::Value::Object(); }
bool GameManager::LoadSave() { return false; }
void GameManager::RemapRefs(const engine::RefMap& map) {
  gameController.Remap(map);
  adShowingIntercept.Remap(map);
}

}  // namespace Tavolin::Tilefind
