// The word-grid game manager: level numbering, progress, coins, hints, extra words, ad pacing
// and the save section "game_manager".
#include "games/tilefind/progress/game_manager.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/settings_store.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/tavolin/utilities/worker.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/screens/coin_animation_manager.h"

namespace Tavolin::Tilefind {
namespace {

using engine::Log;
using engine::json::Value;

// An empty cell is 0 in memory but this character in the save; Save and ReadBoard translate in
// opposite directions and must agree on it.
constexpr char16_t kEmptyCellToken = u'-';
constexpr char16_t kWordSeparator = u',';

// Callers do their sums in 64 bits and narrow here. With lo at 0, as for coins, -20 becomes 0.
int32_t ClampToInt32(int64_t v, int64_t lo = std::numeric_limits<int32_t>::min(),
                     int64_t hi = std::numeric_limits<int32_t>::max()) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

// The sum is widened before adding, so 2147483647 plus 5 stays at 2147483647 instead of
// overflowing.
int32_t SaturatingAdd(int32_t a, int64_t b) { return ClampToInt32(static_cast<int64_t>(a) + b); }

// The separator is not escaped, so a word containing it would come back from SplitWords as two
// words. ReadExtraWords leaves such words out of the dictionary for this reason.
template <typename Words>
Value JoinWords(const Words& words) {
  engine::Text joined;
  for (const engine::Text& w : words) {
    if (!joined.empty()) joined.push_back(kWordSeparator);
    joined += w;
  }
  return Value(joined);
}

// Undoes JoinWords. Empty pieces are dropped and the set keeps each word once, so "CAT,,DOG,CAT"
// gives two words.
std::set<engine::Text> SplitWords(const Value& v) {
  std::set<engine::Text> words;
  const engine::Text text = v.AsText();
  if (text.empty()) return words;
  for (engine::Text& w : engine::Split(text, kWordSeparator))
    if (!w.empty()) words.insert(std::move(w));
  return words;
}

// Writes a map as a list of key and value pairs, the shape that LoadSave and ReadLevelSaveData
// read back entry by entry.
template <typename Map>
Value KeyValueList(const Map& map) {
  Value list = Value::Array();
  for (const auto& [key, value] : map) list.Append(Value::Object({{"key", Value(key)}, {"value", Value(value)}}));
  return list;
}

std::string LevelTag(int32_t levelNumber) { return "level " + std::to_string(levelNumber); }

// The saved board, or none (with the reason) when its shape is absurd or differs from rows x cols.
std::optional<BoardData> ReadBoard(const Value& v, int32_t maxSide, std::string& problem) {
  const int64_t rows = v["rows"].AsInt();
  const int64_t cols = v["cols"].AsInt();
  // Checked on the 64-bit values, before any narrowing or reserving, so a damaged size can neither
  // wrap into a plausible one nor ask for a huge allocation.
  if (rows < 1 || cols < 1 || rows > maxSide || cols > maxSide) {
    problem = "its size " + std::to_string(rows) + " x " + std::to_string(cols) + " is out of range";
    return std::nullopt;
  }
  const Value& grid = v["grid"];
  if (!grid.IsArray() || grid.Size() != static_cast<size_t>(rows)) {
    problem = "its grid does not have " + std::to_string(rows) + " rows";
    return std::nullopt;
  }
  BoardData board;
  board.rows = static_cast<int32_t>(rows);
  board.cols = static_cast<int32_t>(cols);
  board.board.reserve(static_cast<size_t>(rows));
  for (const Value& row : grid.Items()) {
    // Each row is held to the same width, so a returned board is always a full rows x cols
    // rectangle.
    if (!row.IsArray() || row.Size() != static_cast<size_t>(cols)) {
      problem = "a row of its grid does not have " + std::to_string(cols) + " cells";
      return std::nullopt;
    }
    std::vector<char16_t> cells;
    cells.reserve(static_cast<size_t>(cols));
    for (const Value& cell : row.Items()) {
      if (cell.IsArray() || cell.IsObject() || cell.IsNull()) {
        problem = "a cell of its grid is not a letter";
        return std::nullopt;
      }
      const char16_t c = cell.AsCharacter();
      cells.push_back(c == kEmptyCellToken ? char16_t(0) : c);
    }
    board.board.push_back(std::move(cells));
  }
  return board;
}

}  // namespace

// The extra-word dictionary, filled once by a background reader; readers wait for it.
struct GameManager::ExtraWordsState {
  // Guards ready and words while the reader thread fills them and other threads wait.
  std::mutex mutex;
  std::condition_variable readyChanged;
  bool ready = false;
  std::unordered_set<engine::Text, TextHash> words;

  // A null argument leaves words as they are, so a call from OnStopped after a successful read
  // just sets ready again and does not empty the dictionary.
  void Publish(std::unordered_set<engine::Text, TextHash>* read) {
    {
      std::lock_guard lock(mutex);
      if (read) words = std::move(*read);
      ready = true;
    }
    // Notified after the lock is released, so a woken reader does not at once block on the mutex
    // again.
    readyChanged.notify_all();
  }
  // Blocks until Publish has run. The reference is used after the lock is gone, which holds only
  // while nobody changes words once ready is set.
  const std::unordered_set<engine::Text, TextHash>& Wait() {
    std::unique_lock lock(mutex);
    readyChanged.wait(lock, [this] { return ready; });
    return words;
  }
};

// Reads the dictionary off the calling thread. It shares ownership of both the file and the state,
// so neither can disappear under it if the manager goes away first.
class GameManager::ExtraWordsReader : public Worker {
 public:
  ExtraWordsReader(std::shared_ptr<const TextAsset> file, std::shared_ptr<ExtraWordsState> state)
      : file_(std::move(file)), state_(std::move(state)) {
    // Also when reading fails: nobody may wait for ever.
    OnStopped = [state = state_] { state->Publish(nullptr); };
  }
  void Begin() override {}
  void DoWork() override {
    size_t skipped = 0;
    std::unordered_set<engine::Text, TextHash> words = ReadExtraWords(file_->text, &skipped);
    if (skipped > 0)
      Log::Error("[GameManager] The extra-word dictionary \"" + file_->name + "\" has " + std::to_string(skipped) +
                 " words holding \",\"; they are left out");
    // Published before Stop, so the words are in place before the OnStopped handler publishes its
    // null.
    state_->Publish(&words);
    Stop();
  }

 private:
  std::shared_ptr<const TextAsset> file_;
  std::shared_ptr<ExtraWordsState> state_;
};

// Carries over the configuration and the two events only. Progress, coins, level records and ad
// listeners stay at their defaults until OnSingletonCreated fills them.
GameManager::GameManager(const GameManager& o)
    : ComponentOf(o),
      ISaveable(o),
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
      startWithCoins(o.startWithCoins),
      OnHintAmountUpdated(o.OnHintAmountUpdated),
      OnExtraWordFound(o.OnExtraWordFound) {
  // A copy numbers its own levels when it is created.
  for (PackInfo& pack : packInfos) pack.LevelDatas.clear();
}

// --- Start-up --------------------------------------------------------------------------------

void GameManager::OnSingletonCreated() {
  // The order below matters: progress is loaded or defaulted first, then levels are numbered, then
  // the development settings override the result, and only then are the controller and the coin
  // display brought up with the final values.
  SaveManager* saveManager = SaveManager::Instance(runtime());
  if (saveManager) saveManager->Register(*this);
  else Log::Error("[GameManager] There is no SaveManager in the scene; progress will not be kept");

  levelDatas_.clear();
  levelSaveDatas_.clear();
  hintAmounts_.clear();

  // A false result means LoadSave has written none of these fields, so every one needs its default
  // here. Negative configured amounts start at 0.
  if (!LoadSave()) {
    lastCompletedLevel_ = 0;
    numCoins_ = std::max(startingCoins, 0);
    numLevelsTillNextAd_ = numLevelsTillFirstAd;
    numExtraWordLettersFound_ = 0;
    for (const HintInfo& h : hintInfos) hintAmounts_[h.id] = std::max(h.startAmount, 0);
  }

  CreateLevelDatas();
  LoadExtraWords();

  // The waiting time is not saved, so each start begins a full interval before the first ad is
  // due. The cast comes before the multiplication to keep the milliseconds from overflowing 32
  // bits.
  nextAdAt_ = runtime().NowMs() + static_cast<int64_t>(timeBetweenAds) * 1000;

  ListenToAds();

  if (DevelopmentSettingsAct()) {
    // startOnLevel 5 sets the last completed level to 4, which makes 5 the next level to play. A
    // value below 1 leaves the loaded progress alone.
    if (startOnLevel >= 1) lastCompletedLevel_ = startOnLevel - 1;
    if (startWithCoins >= 1) numCoins_ = startWithCoins;
  }

  if (GameController* controller = gameController.get()) controller->Initialize();
  else Log::Error("[GameManager] gameController is not set; no level can be played");
  if (CoinAnimationManager* coins = CoinAnimationManager::Instance(runtime())) coins->SetCoinsText(numCoins_);
}

void GameManager::OnDestroyed() { StopListeningToAds(); }

bool GameManager::DevelopmentSettingsAct() const { return runtime().developmentBuild(); }

// Numbers levels from 1 straight through all packs: packs of 10 and 5 files get 1 to 10 and 11 to
// 15. An empty pack next would get the range 16 to 15, which GetPackAndLevel passes over.
void GameManager::CreateLevelDatas() {
  int32_t nextNumber = 1;
  levelDatas_.clear();
  for (PackInfo& pack : packInfos) {
    const auto count = static_cast<int32_t>(pack.levelFiles.size());
    pack.FromLevelNumber = nextNumber;
    pack.ToLevelNumber = nextNumber + count - 1;
    pack.LevelDatas.clear();
    std::vector<std::shared_ptr<LevelData>> levels;
    levels.reserve(pack.levelFiles.size());
    for (int32_t j = 0; j < count; ++j) {
      auto level = std::make_shared<LevelData>(pack.levelFiles[static_cast<size_t>(j)], nextNumber + j);
      level->isLevelFileLoaded = false;
      level->numLettersInLevel = -1;
      level->maxWordLength = -1;
      levels.push_back(level);
    }
    // The pack and levelDatas_ hold separate vectors that point to the same LevelData objects, so
    // a change to a level is seen through both. The copy must come before the move on the next
    // line.
    pack.LevelDatas = levels;
    levelDatas_.push_back(std::move(levels));
    nextNumber += count;
  }
}

// With no file an empty dictionary is published at once, since a reader in Wait would otherwise
// block for ever.
void GameManager::LoadExtraWords() {
  extraWords_ = std::make_shared<ExtraWordsState>();
  if (!extraWordsFile) {
    extraWords_->Publish(nullptr);
    return;
  }
  auto reader = std::make_shared<ExtraWordsReader>(extraWordsFile, extraWords_);
  reader->StartWorker(WorkerThreads::Of(runtime()));
}

// May block the caller until the background read ends; ask ExtraWordsReady first where a pause
// would hurt. Before LoadExtraWords has run it returns an empty set without waiting.
const std::unordered_set<engine::Text, TextHash>& GameManager::ExtraWords() const {
  static const std::unordered_set<engine::Text, TextHash> kNone;
  return extraWords_ ? extraWords_->Wait() : kNone;
}

bool GameManager::ExtraWordsReady() const {
  if (!extraWords_) return false;
  // The reader thread sets the flag under this same mutex, so it has to be read under it as well.
  std::lock_guard lock(extraWords_->mutex);
  return extraWords_->ready;
}

void GameManager::ListenToAds() {
  MobileAdsManager& ads = MobileAdsManager::Instance(runtime());
  adsManager_ = &ads;
  // The listeners capture a Ref and check it on every call instead of holding a raw this, so an
  // event that arrives after the manager has gone does nothing.
  engine::Ref<GameManager> self(this);
  // The listener handles are kept because StopListeningToAds needs them to remove exactly these
  // two.
  adShowingListener_ = ads.OnInterstitialAdShowing.AddListener([self] {
    GameManager* m = self.get();
    if (!m) return;
    if (engine::SceneObject* intercept = m->adShowingIntercept.get()) intercept->SetActive(true);
    UIAnimation::Alpha(m->object(), 0, 1, 0.2f).Play();
  });
  adShownListener_ = ads.OnInterstitialAdShown.AddListener([self] {
    GameManager* m = self.get();
    if (!m) return;
    if (engine::SceneObject* intercept = m->adShowingIntercept.get()) intercept->SetActive(false);
  });
}

void GameManager::StopListeningToAds() {
  // If the ads manager no longer exists there is nothing to detach from, and the removal is
  // skipped.
  if (auto* ads = dynamic_cast<MobileAdsManager*>(adsManager_.get())) {
    ads->OnInterstitialAdShowing.RemoveListener(adShowingListener_);
    ads->OnInterstitialAdShown.RemoveListener(adShownListener_);
  }
  adsManager_ = nullptr;
}

// --- Levels ----------------------------------------------------------------------------------

void GameManager::StartLevel(int32_t packIndex, int32_t levelIndex) {
  // The negative test comes first: cast to size_t, -1 would turn into a huge index.
  if (packIndex < 0 || static_cast<size_t>(packIndex) >= packInfos.size()) {
    Log::Error("[GameManager] StartLevel: there is no pack at index " + std::to_string(packIndex));
    return;
  }
  PackInfo& pack = packInfos[static_cast<size_t>(packIndex)];
  if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= pack.LevelDatas.size()) {
    Log::Error("[GameManager] StartLevel: pack " + std::to_string(packIndex) + " has no level at index " +
               std::to_string(levelIndex));
    return;
  }
  StartLevel(pack, pack.LevelDatas[static_cast<size_t>(levelIndex)]);
}

void GameManager::StartLevel(PackInfo& packInfo, const std::shared_ptr<LevelData>& levelData) {
  if (!levelData) {
    Log::Error("[GameManager] StartLevel: no level given");
    return;
  }
  // Checked before anything is assigned, so a refused level leaves the active pack, level and
  // record as they were.
  if (levelData->Words().empty()) {
    Log::Error("[GameManager] Level " + std::to_string(levelData->LevelNumber()) +
               " has no words and cannot be played; it is skipped");
    return;
  }
  activePackInfo_ = &packInfo;
  activeLevelData_ = levelData;
  // The map and activeLevelSaveData_ share one record, so what is noted during play is what Save
  // writes. A level played before gets its old record back, and with it its earlier progress.
  std::shared_ptr<LevelSaveData>& record = levelSaveDatas_[levelData->LevelNumber()];
  if (!record) record = std::make_shared<LevelSaveData>();
  activeLevelSaveData_ = record;

  if (GameController* controller = gameController.get()) controller->SetupGame(activeLevelData_, activeLevelSaveData_);
  else Log::Error("[GameManager] gameController is not set; the level cannot be shown");
  if (ScreenManager* screens = ScreenManager::Instance(runtime())) screens->Show("game");

  // Every start brings the next ad one level nearer, down to a fixed floor so the count cannot run
  // on downwards. TryShowInterstitialAd lets an ad through once it is 0 or less.
  numLevelsTillNextAd_ = std::max(numLevelsTillNextAd_ - 1, kMinLevelsTillNextAd);
}

void GameManager::StartNextLevel() {
  // Without this test the + 1 below would overflow at the largest number.
  if (lastCompletedLevel_ >= std::numeric_limits<int32_t>::max()) return;
  PackInfo* pack = nullptr;
  std::shared_ptr<LevelData> level;
  if (GetPackAndLevel(lastCompletedLevel_ + 1, pack, level)) StartLevel(*pack, level);
}

bool GameManager::GetPackAndLevel(int32_t levelNumber, PackInfo*& packInfo, std::shared_ptr<LevelData>& levelData) {
  // Both results are cleared first, so after a false return the caller holds null and not a
  // leftover pack or level.
  packInfo = nullptr;
  levelData.reset();
  if (levelNumber < 1) return false;
  for (PackInfo& pack : packInfos) {
    // Relies on the ascending ranges made by CreateLevelDatas: the first pack ending at or after
    // the number is the only candidate. With packs 1 to 10 and 11 to 15, number 12 skips the first
    // and gives index 1 in the second.
    if (pack.ToLevelNumber < levelNumber) continue;
    const int64_t index = static_cast<int64_t>(levelNumber) - pack.FromLevelNumber;
    if (index < 0 || index >= static_cast<int64_t>(pack.LevelDatas.size())) return false;
    packInfo = &pack;
    levelData = pack.LevelDatas[static_cast<size_t>(index)];
    return true;
  }
  return false;
}

bool GameManager::IsLevelLocked(int32_t levelNumber) const {
  if (DevelopmentSettingsAct() && disableLevelLocking) return false;
  // The level right after the last completed one is open: with 7 completed, 8 can be played and 9
  // is locked. The 64-bit sum keeps + 1 from overflowing.
  return static_cast<int64_t>(levelNumber) > static_cast<int64_t>(lastCompletedLevel_) + 1;
}

void GameManager::LevelCompleted(int32_t levelNumber) {
  int replay = 1;
  // Only the next level in line moves progress on. With 7 completed, finishing 8 stores 8 and
  // isReplay 0, while finishing 3 again leaves 7 and stores isReplay 1.
  if (static_cast<int64_t>(levelNumber) == static_cast<int64_t>(lastCompletedLevel_) + 1) {
    lastCompletedLevel_ = levelNumber;
    replay = 0;
  }
  runtime().settings().SetInt("isReplay", replay);
  // The record is emptied in place, not erased, because activeLevelSaveData_ may point to it. Its
  // found extra words are kept, so they survive a replay.
  if (auto it = levelSaveDatas_.find(levelNumber); it != levelSaveDatas_.end() && it->second) {
    LevelSaveData& record = *it->second;
    record.foundLevelWords.clear();
    record.letterHints.clear();
    record.tileHints.clear();
    record.boardData.reset();
  }
}

// --- Hints -----------------------------------------------------------------------------------

const HintInfo* GameManager::GetHintInfo(const std::string& hintId) const {
  for (const HintInfo& h : hintInfos)
    if (h.id == hintId) return &h;
  return nullptr;
}

// Tries the cheapest way first: free in development, then stock, then coins. With no stock, a cost
// of 50 and 60 coins, the result is allowed and paid with coins.
GameManager::HintUse GameManager::CanUseHint(const HintInfo& hint) const {
  if (DevelopmentSettingsAct() && freeHints) return {true, false};
  if (auto it = hintAmounts_.find(hint.id); it != hintAmounts_.end() && it->second > 0) return {true, false};
  if (hint.cost <= numCoins_) return {true, true};
  return {false, false};
}

void GameManager::UseHint(const std::string& hintId) {
  const HintInfo* hint = GetHintInfo(hintId);
  if (!hint) {
    Log::Error("[GameManager] There is no hint with the given hint id: " + hintId);
    return;
  }
  // The means of payment is settled before the hint runs, but nothing is taken until the hint has
  // been applied.
  const HintUse use = CanUseHint(*hint);
  if (!use.allowed) {
    if (PopupManager* popups = PopupManager::Instance(runtime())) popups->Show("not_enough_coins");
    return;
  }
  // Needed before ApplyHint, which treats every id other than shuffle and letter as the tile hint.
  if (hintId != "shuffle" && hintId != "letter" && hintId != "tile") {
    Log::Error("[GameManager] UseHint: Unknown hint id: " + hintId);
    return;
  }
  const bool applied = ApplyHint(hintId);
  // The controller reported that the hint had no effect, so neither coins nor stock are charged
  // and no listener is told.
  if (!applied) return;

  // The stock is looked up again because a free development hint may have none; then neither
  // branch applies and nothing is taken.
  if (use.withCoins) {
    AddCoins(-hint->cost, true);
  } else if (auto it = hintAmounts_.find(hintId); it != hintAmounts_.end() && it->second > 0) {
    --it->second;
  }
  OnHintAmountUpdated.Invoke(hintId);
  if (SoundManager* sounds = SoundManager::Instance(runtime())) sounds->Play("hint_used");
}

bool GameManager::ApplyHint(const std::string& hintId) {
  GameController* controller = gameController.get();
  if (!controller) {
    Log::Error("[GameManager] UseHint: gameController is not set; the hint is not used");
    return false;
  }
  if (hintId == "shuffle") return controller->ShuffleBoard();
  if (hintId == "letter") return controller->ShowLetterHint();
  return controller->ShowTileHint();
}

void GameManager::AddHint(const std::string& hintId, int32_t amount) {
  // Only ids already in the stock are accepted. LoadSave and the start-up defaults enter every
  // configured hint, so a miss means an unknown id.
  auto it = hintAmounts_.find(hintId);
  if (it == hintAmounts_.end()) {
    Log::Error("[GameManager] AddHint: Unknown hint id: " + hintId);
    return;
  }
  // A negative amount takes stock away but stops at 0: 2 with -5 gives 0.
  it->second = std::max(SaturatingAdd(it->second, amount), 0);
  OnHintAmountUpdated.Invoke(hintId);
}

// --- Coins -----------------------------------------------------------------------------------

void GameManager::AddCoins(int32_t amount) { AddCoins(amount, true); }

void GameManager::AddCoins(int32_t amount, bool updateCoinText) {
  // Worked out in 64 bits so that neither end can overflow. A balance of 30 with -50 gives -20,
  // which is logged and stored as 0.
  const int64_t wanted = static_cast<int64_t>(numCoins_) + amount;
  if (wanted < 0)
    Log::Warning("[GameManager] AddCoins: " + std::to_string(amount) + " would leave fewer than 0 coins; the balance stops at 0");
  numCoins_ = ClampToInt32(wanted, 0);
  if (!updateCoinText) return;
  if (CoinAnimationManager* coins = CoinAnimationManager::Instance(runtime())) coins->SetCoinsText(numCoins_);
}

void GameManager::AddCoinsAnimate(int32_t amount, engine::UiRect& source, float startDelay) {
  // The balance takes its final value at once and does not wait for the animation, so a save made
  // while coins are still flying already includes them. The animation needs the old balance, so it
  // is started before numCoins_ changes.
  const int32_t after = ClampToInt32(static_cast<int64_t>(numCoins_) + amount, 0);
  if (CoinAnimationManager* coins = CoinAnimationManager::Instance(runtime()))
    coins->AnimateCoins(numCoins_, after, source, 100, startDelay);
  numCoins_ = after;
}

// --- Extra words -----------------------------------------------------------------------------

void GameManager::ExtraWordFound(const engine::Text& word) {
  if (!activeLevelSaveData_) {
    Log::Error("[GameManager] ExtraWordFound: no level is being played");
    return;
  }
  activeLevelSaveData_->foundExtraWords.insert(word);
  // The meter counts letters, not words: a five-letter word adds 5.
  numExtraWordLettersFound_ = SaturatingAdd(numExtraWordLettersFound_, static_cast<int64_t>(word.size()));
  OnExtraWordFound.Invoke();

  // A meter of size 0 never fills: nothing to divide by, nothing paid.
  if (extraWordsAmount <= 0 || numExtraWordLettersFound_ < extraWordsAmount) return;
  // The surplus carries over. With a meter of 20 at 18, a five-letter word makes 23, which pays
  // the reward and leaves 3. The reward is paid once per call, even if a long word fills the meter
  // more than once.
  numExtraWordLettersFound_ %= extraWordsAmount;
  const int32_t after = ClampToInt32(static_cast<int64_t>(numCoins_) + extraWordsReward, 0);
  CoinAnimationManager* coins = CoinAnimationManager::Instance(runtime());
  engine::SceneObject* marker = coins ? coins->extraWordsMarker.get() : nullptr;
  if (coins && marker) {
    coins->AnimateCoins(numCoins_, after, marker->rect(), 0, coins->delayBeforeExtraWordsCoins);
  } else if (coins) {
    Log::Error("[GameManager] The coin display has no extraWordsMarker; the extra-words coins are added without flying");
    coins->SetCoinsText(after);
  }
  // Set whether or not there is a display, so the reward does not depend on the coin animation.
  numCoins_ = after;
}

void GameManager::ShowExtraWords() {
  const float fraction =
      extraWordsAmount > 0 ? static_cast<float>(numExtraWordLettersFound_) / static_cast<float>(extraWordsAmount) : 0.0f;
  // The popup gets its own copy of the words, so it does not depend on the record, and the set is
  // empty when no level is active.
  std::set<engine::Text> found;
  if (activeLevelSaveData_) found = activeLevelSaveData_->foundExtraWords;
  if (PopupManager* popups = PopupManager::Instance(runtime()))
    popups->Show("extra_words", {std::any(extraWordsReward), std::any(fraction), std::any(std::move(found))});
}

// --- Interstitials ---------------------------------------------------------------------------

bool GameManager::TryShowInterstitialAd(std::function<void()> onAdClosed) {
  // Both conditions must hold: enough levels started and enough time passed. On a false return
  // here onAdClosed is not called, so the caller has to carry on by itself.
  if (numLevelsTillNextAd_ > 0) return false;
  const int64_t now = runtime().NowMs();
  if (nextAdAt_ > now) return false;
  MobileAdsManager& ads = MobileAdsManager::Instance(runtime());
  const bool shown = ads.ShowInterstitialAd([onAdClosed = std::move(onAdClosed)] {
    if (onAdClosed) onAdClosed();
  });
  // Both counters restart only after an ad was really shown, so a failed attempt leaves the next
  // call free to try again.
  if (!shown) return false;
  numLevelsTillNextAd_ = minLevelsTillNextAd;
  nextAdAt_ = now + static_cast<int64_t>(timeBetweenAds) * 1000;
  return true;
}

// --- The saved section -----------------------------------------------------------------------

Value GameManager::Save() {
  Value levels = Value::Array();
  for (const auto& [number, record] : levelSaveDatas_) {
    if (!record) continue;
    Value item = Value::Object({
        {"level_number", Value(number)},
        {"found_words", JoinWords(record->foundLevelWords)},
        {"found_extra_words", JoinWords(record->foundExtraWords)},
        {"letter_hints", KeyValueList(record->letterHints)},
        {"tile_hints", KeyValueList(record->tileHints)},
    });
    // A record without a board gets no board_data key at all, which ReadLevelSaveData takes as a
    // normal state and not as damage.
    if (record->boardData) {
      const BoardData& b = *record->boardData;
      Value grid = Value::Array();
      for (const std::vector<char16_t>& row : b.board) {
        Value cells = Value::Array();
        for (char16_t c : row) cells.Append(Value::Character(c == 0 ? kEmptyCellToken : c));
        grid.Append(std::move(cells));
      }
      item.Set("board_data", Value::Object({{"rows", Value(b.rows)}, {"cols", Value(b.cols)}, {"grid", std::move(grid)}}));
    }
    levels.Append(std::move(item));
  }
  // These keys and shapes are what LoadSave reads, so renaming one here alone would make existing
  // progress read as missing.
  return Value::Object({
      {"last_level_completed", Value(lastCompletedLevel_)},
      {"num_coins", Value(numCoins_)},
      {"num_levels_till_next_ad", Value(numLevelsTillNextAd_)},
      {"extra_letters", Value(numExtraWordLettersFound_)},
      {"hint_amounts", KeyValueList(hintAmounts_)},
      {"level_save_data", std::move(levels)},
  });
}

// Two separate answers: the result says whether the record can be used, while damaged says
// something was lost. A record with one bad hint entry returns true and still sets damaged.
bool GameManager::ReadLevelSaveData(const Value& item, int32_t& levelNumber, LevelSaveData& record, bool& damaged) const {
  if (!item.IsObject()) {
    Log::Error("[GameManager] A saved level record is not an object; it is skipped");
    damaged = true;
    return false;
  }
  const int64_t number = item["level_number"].AsInt();
  if (number < 1 || number > std::numeric_limits<int32_t>::max()) {
    Log::Error("[GameManager] A saved level record has the level number " + std::to_string(number) + "; it is skipped");
    damaged = true;
    return false;
  }
  levelNumber = static_cast<int32_t>(number);
  record.foundLevelWords = SplitWords(item["found_words"]);
  record.foundExtraWords = SplitWords(item["found_extra_words"]);
  // Both hint maps follow the same rules, so one loop reads them in turn through a pointer to the
  // target map.
  for (auto [key, map] : {std::pair{"letter_hints", &record.letterHints}, std::pair{"tile_hints", &record.tileHints}}) {
    for (const Value& entry : item[key].Items()) {
      const engine::Text word = entry["key"].AsText();
      const int64_t index = entry["value"].AsInt();
      // The index is a position within the word: for "TREE", 0 to 3 are accepted and 4 is dropped.
      // Checking here keeps a stored position from pointing past the end of its word.
      if (word.empty() || index < 0 || index >= static_cast<int64_t>(word.size())) {
        Log::Error(std::string("[GameManager] A saved ") + key + " entry of " + LevelTag(levelNumber) +
                   " is out of range; it is dropped");
        damaged = true;
        continue;
      }
      (*map)[word] = static_cast<int32_t>(index);
    }
  }
  if (const Value* board = item.Find("board_data")) {
    std::string problem;
    record.boardData = ReadBoard(*board, kMaxBoardSide, problem);
    if (!record.boardData) {
      Log::Error("[GameManager] The saved board of " + LevelTag(levelNumber) + " is dropped: " + problem +
                 "; the level's other progress is kept");
      damaged = true;
    }
  }
  return true;
}

bool GameManager::LoadSave() {
  SaveManager* saveManager = SaveManager::Instance(runtime());
  if (!saveManager) return false;
  // Up to the object test below no member has been written, so each false return leaves the
  // defaults to OnSingletonCreated.
  const std::optional<Value> section = saveManager->LoadSave(*this);
  if (!section) return false;
  if (!section->IsObject()) {
    Log::Error("[GameManager] The saved section \"game_manager\" is not an object; the game starts from its defaults");
    // Copied now, before a later save can write over the damaged file.
    const std::filesystem::path aside = engine::KeepDamagedCopy(saveManager->SaveFilePath());
    if (!aside.empty()) Log::Error("[GameManager] A copy of the save file was kept as " + aside.string());
    return false;
  }
  const Value& s = *section;
  bool damaged = false;
  // Reads one count, forces it into its range and notes any damage: saved coins of -3 become 0,
  // are logged and set damaged.
  auto readCount = [&](const char* key, int64_t lo, int64_t hi) {
    const int64_t v = s[key].AsInt();
    if (v < lo || v > hi) {
      Log::Error(std::string("[GameManager] The saved \"") + key + "\" " + std::to_string(v) + " is out of range; " +
                 std::to_string(std::clamp(v, lo, hi)) + " is used");
      damaged = true;
    }
    return ClampToInt32(v, lo, hi);
  };
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  lastCompletedLevel_ = readCount("last_level_completed", 0, kMax);
  numCoins_ = readCount("num_coins", 0, kMax);
  // The lower bound is the same floor that StartLevel uses, so a count it has lowered below 0
  // loads back unchanged.
  numLevelsTillNextAd_ = readCount("num_levels_till_next_ad", kMinLevelsTillNextAd, kMax);
  numExtraWordLettersFound_ = readCount("extra_letters", 0, kMax);

  for (const char* list : {"hint_amounts", "level_save_data"}) {
    // A list that is absent is accepted silently; only one of the wrong type counts as damage.
    if (const Value* v = s.Find(list); v && !v->IsArray()) {
      Log::Error(std::string("[GameManager] The saved \"") + list + "\" is not a list; it is read as empty");
      damaged = true;
    }
  }
  hintAmounts_.clear();
  for (const Value& entry : s["hint_amounts"].Items()) {
    const std::string id = entry["key"].AsString();
    const int64_t amount = entry["value"].AsInt();
    // An entry without an id cannot be matched to any hint, so it is dropped instead of being
    // stored under an empty key.
    if (id.empty()) {
      damaged = true;
      continue;
    }
    if (amount < 0 || amount > kMax) {
      Log::Error("[GameManager] The saved stock of the hint \"" + id + "\" is out of range; it is clamped");
      damaged = true;
    }
    hintAmounts_[id] = ClampToInt32(amount, 0, kMax);
  }
  // A save from before a kind of hint existed starts that kind from its start amount.
  for (const HintInfo& h : hintInfos)
    if (!hintAmounts_.count(h.id)) hintAmounts_[h.id] = std::max(h.startAmount, 0);

  levelSaveDatas_.clear();
  // A record that cannot be used is skipped without losing the others. If two carry the same level
  // number, the later one wins.
  for (const Value& item : s["level_save_data"].Items()) {
    int32_t number = 0;
    auto record = std::make_shared<LevelSaveData>();
    if (ReadLevelSaveData(item, number, *record, damaged)) levelSaveDatas_[number] = std::move(record);
  }

  // Done once after everything is read, so many faults still give a single copy. The result stays
  // true, because the mended progress is used instead of the defaults.
  if (damaged) {
    const std::filesystem::path aside = engine::KeepDamagedCopy(saveManager->SaveFilePath());
    Log::Error("[GameManager] Parts of the saved section \"game_manager\" were mended or dropped" +
               (aside.empty() ? std::string() : "; a copy of the save file was kept as " + aside.string()));
  }
  return true;
}

void GameManager::RemapRefs(const engine::RefMap& map) {
  gameController.Remap(map);
  adShowingIntercept.Remap(map);
  // The events are remapped as well, since a copied manager takes them over from its original.
  OnHintAmountUpdated.Remap(map);
  OnExtraWordFound.Remap(map);
}

}  // namespace Tavolin::Tilefind
