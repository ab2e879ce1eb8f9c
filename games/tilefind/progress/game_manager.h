#pragma once
// The one long-lived owner of the word-grid game's progression: numbers the levels of every
// pack, remembers how far the player has come, holds the coins and the stock of each hint, keeps
// the progress of every started level (found words, extra words, hints, the board in play),
// holds the extra-word dictionary, paces the interstitials, and keeps all of it in the save
// file's section "game_manager".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/singleton_component.h"
#include "engine/core/text.h"
#include "engine/json/json.h"
#include "games/tavolin/save/saveable.h"
#include "games/tilefind/data/hint_info.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/data/level_save_data.h"
#include "games/tilefind/data/pack_info.h"
#include "games/tilefind/data/text_asset.h"
#include "games/tilefind/progress/extra_words.h"

namespace engine {
class SceneObject;
class UiRect;
}  // namespace engine

namespace Tavolin::Tilefind {

class GameController;

class GameManager : public engine::ComponentOf<GameManager, engine::SingletonComponent<GameManager>>,
                    public ISaveable {
 public:
  static constexpr const char* kTypeName = "GameManager";
  GameManager() = default;
  GameManager(const GameManager& o);

  // Configuration (scene data).
  engine::Ref<GameController> gameController;
  int32_t startingCoins = 0;
  int32_t packCompleteReward = 0;
  int32_t extraWordsAmount = 0;
  int32_t extraWordsReward = 0;
  std::shared_ptr<const TextAsset> extraWordsFile;
  std::vector<PackInfo> packInfos;
  std::vector<HintInfo> hintInfos;
  int32_t timeBetweenAds = 0;
  int32_t minLevelsTillNextAd = 0;
  int32_t numLevelsTillFirstAd = 0;
  engine::Ref<engine::SceneObject> adShowingIntercept;
  // Development builds only.
  bool disableLevelLocking = false;
  bool freeHints = false;
  int32_t startOnLevel = 0;
  int32_t startWithCoins = 0;

  // Run-time state.
  const std::vector<std::vector<std::shared_ptr<LevelData>>>& LevelDatas() const { return levelDatas_; }
  // The extra-word dictionary; waits for the reading to finish when it is still under way.
  const std::unordered_set<engine::Text, TextHash>& ExtraWords() const;
  std::vector<PackInfo>& PackInfos() { return packInfos; }
  PackInfo* ActivePackInfo() const { return activePackInfo_; }
  const std::shared_ptr<LevelData>& ActiveLevelData() const { return activeLevelData_; }
  const std::shared_ptr<LevelSaveData>& ActiveLevelSaveData() const { return activeLevelSaveData_; }
  int32_t LastCompletedLevel() const { return lastCompletedLevel_; }
  int32_t NumCoins() const { return numCoins_; }
  int32_t NumLevelsTillNextAd() const { return numLevelsTillNextAd_; }
  int32_t NumExtraWordLettersFound() const { return numExtraWordLettersFound_; }
  const std::map<std::string, int32_t>& HintAmounts() const { return hintAmounts_; }
  int32_t PackCompleteReward() const { return packCompleteReward; }
  int32_t ExtraWordsAmount() const { return extraWordsAmount; }
  const std::map<int32_t, std::shared_ptr<LevelSaveData>>& LevelSaveDatas() const { return levelSaveDatas_; }
  // Earliest moment for the next interstitial, milliseconds of the runtime's wall clock.
  double NextAdAt() const { return static_cast<double>(nextAdAt_); }
  // True once the extra-word dictionary has been read (it is read off the main thread).
  bool ExtraWordsReady() const;

  // Bounds kept on loaded and counted values.
  static constexpr int32_t kMinLevelsTillNextAd = -100000;  // the counter stops here
  static constexpr int32_t kMaxBoardSide = 64;              // larger saved boards are dropped

  engine::Event<const std::string&> OnHintAmountUpdated;
  engine::Event<> OnExtraWordFound;

  void StartLevel(int32_t packIndex, int32_t levelIndex);
  void StartLevel(PackInfo& packInfo, const std::shared_ptr<LevelData>& levelData);
  void StartNextLevel();
  bool GetPackAndLevel(int32_t levelNumber, PackInfo*& packInfo, std::shared_ptr<LevelData>& levelData);
  bool IsLevelLocked(int32_t levelNumber) const;
  void LevelCompleted(int32_t levelNumber);
  const HintInfo* GetHintInfo(const std::string& hintId) const;
  // Whether a hint may be used now, and whether it is paid with coins rather than from stock.
  struct HintUse {
    bool allowed = false;
    bool withCoins = false;
  };
  HintUse CanUseHint(const HintInfo& hint) const;
  void UseHint(const std::string& hintId);
  void AddHint(const std::string& hintId, int32_t amount);
  void AddCoins(int32_t amount);
  void AddCoins(int32_t amount, bool updateCoinText);
  void AddCoinsAnimate(int32_t amount, engine::UiRect& source, float startDelay);
  void ExtraWordFound(const engine::Text& word);
  void ShowExtraWords();
  bool TryShowInterstitialAd(std::function<void()> onAdClosed);

  // The saved section.
  std::string SaveId() const override { return "game_manager"; }
  engine::json::Value Save() override;
  // Reads the section back; false when the file has none (the defaults then apply).
  bool LoadSave();

  void RemapRefs(const engine::RefMap& map) override;

 protected:
  void OnSingletonCreated() override;
  void OnDestroyed() override;
  // Carries out a known hint ("shuffle", "letter", "tile") on the level controller; true when the
  // board changed, so that the hint is paid for.
  virtual bool ApplyHint(const std::string& hintId);

 private:
  struct ExtraWordsState;
  class ExtraWordsReader;

  void CreateLevelDatas();
  void LoadExtraWords();
  void ListenToAds();
  void StopListeningToAds();
  bool DevelopmentSettingsAct() const;
  // The level record read from one element of "level_save_data"; false when it has no usable
  // level number. `damaged` is set when a part of it had to be dropped or mended.
  bool ReadLevelSaveData(const engine::json::Value& item, int32_t& levelNumber, LevelSaveData& record,
                         bool& damaged) const;

  std::vector<std::vector<std::shared_ptr<LevelData>>> levelDatas_;
  std::shared_ptr<ExtraWordsState> extraWords_;
  PackInfo* activePackInfo_ = nullptr;
  std::shared_ptr<LevelData> activeLevelData_;
  std::shared_ptr<LevelSaveData> activeLevelSaveData_;
  int32_t lastCompletedLevel_ = 0;
  int32_t numCoins_ = 0;
  int32_t numLevelsTillNextAd_ = 0;
  int32_t numExtraWordLettersFound_ = 0;
  std::map<std::string, int32_t> hintAmounts_;
  std::map<int32_t, std::shared_ptr<LevelSaveData>> levelSaveDatas_;
  int64_t nextAdAt_ = 0;  // milliseconds of the runtime's wall clock
  engine::Ref<engine::Component> adsManager_;  // whose interstitial events we listen to
  int adShowingListener_ = 0;
  int adShownListener_ = 0;
};

}  // namespace Tavolin::Tilefind
