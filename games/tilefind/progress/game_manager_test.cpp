// The word-grid game manager in a small scene of its own: saving service, screens with "game",
// popups, the ads manager on the instant ads layer, and a level controller; the player's
// actions go through the manager's operations and the frames between them.
#include "games/tilefind/progress/game_manager.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/ads/mobile_ads.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/settings_store.h"
#include "engine/testing/ads_test_support.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/label.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/screens/coin_animation_manager.h"

namespace Tavolin::Tilefind {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::json::Value;

// Remembers what it was opened with.
class RecordingPopup : public engine::ComponentOf<RecordingPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "RecordingPopup";
  std::vector<std::any> shownWith;
  int showings = 0;
  // Keeps just the data of the latest opening, while the count goes on growing, so a test can tell
  // a popup that opened once from one that opened again with other data.
  void OnShowing(const std::vector<std::any>& inData) override {
    shownWith = inData;
    ++showings;
  }
};

// The manager with the level controller's hint actions answered by the test.
class ScriptedGameManager : public engine::ComponentOf<ScriptedGameManager, GameManager> {
 public:
  static constexpr const char* kTypeName = "ScriptedGameManager";
  // The answer given to the manager for each hint it asks about. False stands for a board that did
  // not change, in which case the manager must charge nothing.
  bool hintApplies = true;
  std::vector<std::string> applied;

 protected:
  // Records the id before answering, so the list also holds the hints that were declined. A hint
  // missing from the list was refused by the manager itself, for want of stock and coins or
  // because its id is unknown, before it got as far as this call.
  bool ApplyHint(const std::string& hintId) override {
    applied.push_back(hintId);
    return hintApplies;
  }
};

// The manager's text is UTF-16 while the tests write UTF-8 literals, so the conversion is done
// here. The asset is shared and const, as the manager's configuration fields expect.
std::shared_ptr<const TextAsset> Asset(const std::string& name, const std::string& utf8) {
  return std::make_shared<TextAsset>(TextAsset{name, engine::ToUtf16(utf8)});
}

using engine::testing::FileText;

// Settings for one run of the scene. Tests fill it with designated initializers, which must name
// the fields in the order they are declared here, so moving a field breaks the callers. With the
// defaults there are five levels, 1 to 3 in the first pack and 4 to 5 in the second, and no ad
// limits, so an interstitial may be shown at once.
struct Scenario {
  std::vector<int> packSizes = {3, 2};
  // Each entry is the id, the amount a new player starts with and the cost in coins once the stock
  // is used up. The shuffle starts with none, so with the default 100 coins its first use is paid
  // with 30 of them.
  std::vector<HintInfo> hints = {{"letter", 2, 10}, {"tile", 1, 20}, {"shuffle", 0, 30}};
  int32_t startingCoins = 100;
  int32_t extraWordsAmount = 10;
  int32_t extraWordsReward = 25;
  int32_t timeBetweenAds = 0;
  int32_t minLevelsTillNextAd = 0;
  int32_t numLevelsTillFirstAd = 0;
  std::string extraWords = "一二\n三四五\n";
  bool withController = true;
  // Must stay true for tests that call scripted(). When false, the manager's own ApplyHint runs
  // against the level controller, or against no controller at all.
  bool scripted = true;  // hint actions answered by the test
  bool developmentBuild = false;
  bool interstitialFills = true;
  // Runs on the manager after the fields and packs are filled in, so it can overrule any of them,
  // for instance by swapping one level's file.
  std::function<void(GameManager&)> configure;
  // Written as the save file before the scene starts, when not empty.
  std::string saveFile;
  // Starts on the file the last run left (else on none, when no saveFile is given).
  bool keepSave = false;
  // A coin display with its counter label and the extra-words marker (no coins fly: the counter
  // takes every change at once).
  bool withCoinDisplay = false;
};

class GameManagerTest : public ::testing::Test {
 protected:
  // Builds a fresh application and scene, and may be called several times in one test to stand for
  // a restart. The order matters: the old application goes first, since ending its scene writes
  // the save file, then the save file is prepared, and only then is the new scene loaded and its
  // section read.
  void Start(Scenario setup = {}) {
    // The manager belongs to the scene that is about to be destroyed, so the pointer is cleared
    // together with it and set again only once the new scene is loaded.
    manager = nullptr;
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    engine::Runtime& rt = app->runtime();
    // The wall clock reads the fixture's number, so running frames does not move it. A test passes
    // time for the ad pacing by adding to nowMs, to the millisecond.
    rt.SetWallClock([this] { return nowMs; });
    rt.SetDevelopmentBuild(setup.developmentBuild);
    engine::ads::MobileAds& layer = engine::ads::MobileAds::Install(rt, engine::ads::testing::InstantSettings());
    // Has to come before the scene is loaded, so that the ads manager's first interstitial request
    // is the one that finds no ad. The unit id must match the one in the configuration below.
    if (!setup.interstitialFills) layer.ForceNextLoad("unit/interstitial", engine::ads::LoadOutcome::NoFill);
    auto& ads = MobileAdsSettings::Of(rt);
    ads.adsEnabled = true;
    ads.consentSetting = ConsentSetting::NotRequired;
    // Banners and rewarded ads get no network, which leaves the interstitial as the one kind of ad
    // these tests have to reckon with.
    ads.bannerNetworkId = kNoNetworkId;
    ads.rewardNetworkId = kNoNetworkId;
    ads.interstitialNetworkId = kMobileAdsNetworkId;
    ads.mobileAdsConfig = AdNetworkConfig{"app", "unit/banner", "unit/interstitial", "unit/reward"};
    // A given saveFile wins over keepSave. Writing here, after the old application has ended,
    // keeps that one's last save from overwriting the prepared text. Binary mode leaves the bytes
    // as given, and the temporary stream closes at the end of the statement, so the file is
    // complete before the scene reads it. Removing a file that does not exist is no error.
    if (!setup.saveFile.empty()) std::ofstream(dir.path() / "save.json", std::ios::binary) << setup.saveFile;
    else if (!setup.keepSave) fs::remove(dir.path() / "save.json");

    // The settings are captured by value because the runtime keeps this function after Start has
    // returned. It runs when the scene is loaded below.
    rt.scenes().Register("Manager", [this, setup](engine::Runtime&, SceneObject& root) {
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      canvas.AddComponent<SaveManager>();
      root.AddChild("MobileAdsManager").AddComponent<MobileAdsManager>();
      auto& screens = canvas.AddComponent<ScreenManager>();
      screens.homeScreenId = "main";
      // The home screen is "main", so a later "game" in CurrentScreen() proves that starting a
      // level changed the screen.
      for (const char* id : {"main", "game"}) {
        SceneObject& s = canvas.AddChild(std::string("Screen_") + id);
        s.rect().Stretch();
        auto& screen = s.AddComponent<Screen>();
        screen.id = id;
        screens.screens.push_back(&screen);
      }
      auto& popups = canvas.AddComponent<PopupManager>();
      // These are the ids the manager opens: the first when a hint can be paid neither from stock
      // nor with coins, the second from ShowExtraWords. Both are RecordingPopups, which the cast
      // in Popup() relies on.
      for (const char* id : {"not_enough_coins", "extra_words"}) {
        SceneObject& p = canvas.AddChild(std::string("Popup_") + id);
        p.rect().Stretch();
        p.SetActive(false);
        auto& popup = p.AddComponent<RecordingPopup>();
        popup.animContainer = &p.AddChild("Container");
        popups.popupInfos.push_back({id, &popup});
      }
      // Stays null without a controller, and the manager is then given an empty reference on
      // purpose, to see it log the lack and carry on.
      GameController* controller = nullptr;
      if (setup.withController) controller = &canvas.AddChild("GameController").AddComponent<GameController>();
      if (setup.withCoinDisplay) {
        SceneObject& display = canvas.AddChild("CoinDisplay");
        auto& coins = display.AddComponent<CoinAnimationManager>();
        coins.coinsText = &display.AddChild("CoinsText").AddComponent<engine::Label>();
        coins.extraWordsMarker = &display.AddChild("ExtraWordsMarker");
        coins.amountPerCoin = 10;
      }
      intercept = &canvas.AddChild("AdShowingIntercept");
      intercept->SetActive(false);

      SceneObject& holder = canvas.AddChild("GameManager");
      // Both arms yield a GameManager reference, so the rest of the setup is the same for either
      // kind, and GameManager::Instance finds the scripted one too.
      GameManager& m = setup.scripted ? holder.AddComponent<ScriptedGameManager>() : holder.AddComponent<GameManager>();
      m.gameController = controller;
      m.adShowingIntercept = intercept;
      m.startingCoins = setup.startingCoins;
      m.packCompleteReward = 50;
      m.extraWordsAmount = setup.extraWordsAmount;
      m.extraWordsReward = setup.extraWordsReward;
      m.extraWordsFile = Asset("extra_words", setup.extraWords);
      m.hintInfos = setup.hints;
      m.timeBetweenAds = setup.timeBetweenAds;
      m.minLevelsTillNextAd = setup.minLevelsTillNextAd;
      m.numLevelsTillFirstAd = setup.numLevelsTillFirstAd;
      // Counts on across the packs, in step with the manager's own numbering: with sizes 3 and 2
      // the second pack gets level_4 and level_5. A pack of size 0 is still added, with no files,
      // and uses up no number.
      int level = 0;
      for (size_t p = 0; p < setup.packSizes.size(); ++p) {
        PackInfo pack;
        pack.displayName = engine::ToUtf16("pack " + std::to_string(p));
        for (int i = 0; i < setup.packSizes[p]; ++i) {
          ++level;
          // The first line of a level file is not a word to find; the words start on the second.
          // Each level here therefore has two words of two letters.
          pack.levelFiles.push_back(Asset("level_" + std::to_string(level), "提示\n天地\n日月\n"));
        }
        m.packInfos.push_back(std::move(pack));
      }
      if (setup.configure) setup.configure(m);
    });
    ASSERT_TRUE(rt.LoadSceneNow("Manager"));
    manager = GameManager::Instance(rt);
    ASSERT_NE(manager, nullptr);
    Settle();
  }

  void Settle() { engine::ads::testing::Settle(*app, 4); }
  engine::Runtime& runtime() { return app->runtime(); }
  // The cast is unchecked and holds only while the scene was started with scripted left true.
  ScriptedGameManager& scripted() { return static_cast<ScriptedGameManager&>(*manager); }
  // Inside the fixture this name hides the Popup class. The id must be one of the two registered
  // above, since the pointer found is dereferenced straight away.
  RecordingPopup& Popup(const std::string& id) {
    return static_cast<RecordingPopup&>(*PopupManager::Instance(runtime())->GetPopupById(id));
  }
  std::string CurrentScreen() { return ScreenManager::Instance(runtime())->CurrentScreenId(); }
  // The section as the saving service writes it.
  std::string SectionText() { return SaveManager::ToSaveText(manager->Save()); }
  // Writes the file as the service does when the application is paused; returns it.
  std::string SaveAndRead() {
    SaveManager::Instance(runtime())->Save();
    return FileText(dir.path() / "save.json");
  }
  static std::string FileWith(const std::string& section) { return "{\"game_manager\":" + section + "}"; }

  // Declared before the application so that it is destroyed after it: ending the scene still
  // writes the save file into this directory.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  GameManager* manager = nullptr;
  SceneObject* intercept = nullptr;
  // Not reset by Start, so time goes on across the restarts within one test, as it would for a
  // player.
  int64_t nowMs = 1'700'000'000'000;
  engine::LogCapture log;
};

// --- Start-up and levels ---------------------------------------------------------------------

TEST_F(GameManagerTest, ANewPlayerStartsFromTheConfiguredDefaults) {
  Start({.numLevelsTillFirstAd = 3});
  EXPECT_EQ(manager->LastCompletedLevel(), 0);
  EXPECT_EQ(manager->NumCoins(), 100);
  EXPECT_EQ(manager->NumLevelsTillNextAd(), 3);
  // A hint whose start amount is 0 still gets its own entry, so a stock of zero and an unknown
  // hint remain distinguishable.
  EXPECT_EQ(manager->HintAmounts(), (std::map<std::string, int32_t>{{"letter", 2}, {"tile", 1}, {"shuffle", 0}}));
  EXPECT_TRUE(manager->LevelSaveDatas().empty());
}

TEST_F(GameManagerTest, PacksOfFiveNoneAndFourAreNumberedAcrossThePacks) {
  Start({.packSizes = {5, 0, 4}});
  const auto& packs = manager->PackInfos();
  ASSERT_EQ(packs.size(), 3u);
  EXPECT_EQ(std::pair(packs[0].FromLevelNumber, packs[0].ToLevelNumber), std::pair(1, 5));
  // An empty pack gets a range whose end lies before its start, 6 to 5, so no level number falls
  // inside it. The next pack then starts at 6 again and ends at 9.
  EXPECT_EQ(std::pair(packs[1].FromLevelNumber, packs[1].ToLevelNumber), std::pair(6, 5));
  EXPECT_EQ(std::pair(packs[2].FromLevelNumber, packs[2].ToLevelNumber), std::pair(6, 9));
  ASSERT_EQ(manager->LevelDatas().size(), 3u);
  EXPECT_EQ(manager->LevelDatas()[1].size(), 0u);
  EXPECT_EQ(manager->LevelDatas()[2][3]->LevelNumber(), 9);
  // The manager's list and the pack hold the same level object, so what is loaded through one is
  // seen through the other.
  EXPECT_EQ(manager->LevelDatas()[2][3], packs[2].LevelDatas[3]);
  // Numbering the levels does not read their files. This check has to come before anything asks a
  // level for its contents.
  EXPECT_FALSE(manager->LevelDatas()[0][0]->isLevelFileLoaded);
  EXPECT_EQ(manager->LevelDatas()[0][0]->numLettersInLevel, -1);

  struct Case {
    int32_t level;
    bool found;
    int pack;
  };
  // The edges are what counts here: 5 is the last level of the first pack, 6 has to pass over the
  // empty pack and land in the third, and 10 lies just past the end.
  for (const Case& c : {Case{1, true, 0}, Case{5, true, 0}, Case{6, true, 2}, Case{9, true, 2}, Case{10, false, -1}}) {
    PackInfo* pack = nullptr;
    std::shared_ptr<LevelData> level;
    EXPECT_EQ(manager->GetPackAndLevel(c.level, pack, level), c.found) << c.level;
    if (c.found) {
      EXPECT_EQ(pack, &manager->PackInfos()[static_cast<size_t>(c.pack)]) << c.level;
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->LevelNumber(), c.level);
    } else {
      EXPECT_EQ(pack, nullptr);
      EXPECT_EQ(level, nullptr);
    }
  }
}

TEST_F(GameManagerTest, StartingALevelMakesItsRecordShowsTheGameScreenAndCountsTowardTheNextAd) {
  Start({.numLevelsTillFirstAd = 3});
  EXPECT_EQ(CurrentScreen(), "main");
  manager->StartLevel(1, 1);  // pack 2, its second level: level 5
  app->RunFor(1);
  EXPECT_EQ(CurrentScreen(), "game");
  ASSERT_NE(manager->ActiveLevelData(), nullptr);
  EXPECT_EQ(manager->ActiveLevelData()->LevelNumber(), 5);
  EXPECT_EQ(manager->ActivePackInfo(), &manager->PackInfos()[1]);
  ASSERT_EQ(manager->LevelSaveDatas().count(5), 1u);
  // The active record is the very object in the map, not a copy, so progress written through it is
  // what gets saved.
  EXPECT_EQ(manager->ActiveLevelSaveData(), manager->LevelSaveDatas().at(5));
  EXPECT_EQ(manager->NumLevelsTillNextAd(), 2);
  // The controller plays the same records.
  GameController* controller = manager->gameController.get();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->ActiveLevelData(), manager->ActiveLevelData());
  EXPECT_EQ(controller->ActiveLevelSaveData(), manager->ActiveLevelSaveData());

  // A replay keeps the record and still counts.
  manager->ActiveLevelSaveData()->foundLevelWords.insert(u"天地");
  manager->StartLevel(1, 1);
  EXPECT_EQ(manager->ActiveLevelSaveData()->foundLevelWords.count(u"天地"), 1u);
  EXPECT_EQ(manager->NumLevelsTillNextAd(), 1);
}

TEST_F(GameManagerTest, StartNextLevelGoesOnAfterTheLastCompletedAndStopsAfterTheLastLevel) {
  Start({.packSizes = {2, 0, 1}});
  manager->StartNextLevel();
  EXPECT_EQ(manager->ActiveLevelData()->LevelNumber(), 1);
  manager->LevelCompleted(1);
  // Completing a level does not require it to be the one in play: level 2 was not started here.
  // With 2 as the last completed, the next is 3, which lies beyond the empty pack.
  manager->LevelCompleted(2);
  manager->StartNextLevel();
  EXPECT_EQ(manager->ActiveLevelData()->LevelNumber(), 3);
  EXPECT_EQ(manager->ActivePackInfo(), &manager->PackInfos()[2]);
  manager->LevelCompleted(3);
  manager->StartNextLevel();
  EXPECT_EQ(manager->ActiveLevelData()->LevelNumber(), 3);  // nothing after the last level
}

TEST_F(GameManagerTest, ALevelWithNoWordsIsNotStarted) {
  // The second level's file has its first line and then only a blank one, so no word is left to
  // find.
  Start({.packSizes = {2}, .configure = [](GameManager& m) { m.packInfos[0].levelFiles[1] = Asset("level_2", "提示\n\n"); }});
  // A playable level is started first so that there is something to keep: the refused start must
  // leave the active level, the records and the ad counter as they were.
  manager->StartLevel(0, 0);
  const int tillAd = manager->NumLevelsTillNextAd();
  manager->StartLevel(0, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level 2 has no words and cannot be played"));
  EXPECT_EQ(manager->ActiveLevelData()->LevelNumber(), 1);
  EXPECT_EQ(manager->LevelSaveDatas().count(2), 0u);
  EXPECT_EQ(manager->NumLevelsTillNextAd(), tillAd);
}

TEST_F(GameManagerTest, StartLevelWithIndexesOutsideThePacksLogsAndDoesNothing) {
  Start();
  // One step outside on each side: a pack before the first, a pack after the last of two, a level
  // after the last of three, and a level before the first.
  for (auto [pack, level] : {std::pair(-1, 0), std::pair(2, 0), std::pair(0, 3), std::pair(1, -1)}) {
    // Cleared for each case, or the message of an earlier case would satisfy the check of a later
    // one.
    log.Clear();
    manager->StartLevel(pack, level);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] StartLevel")) << pack << "," << level;
    EXPECT_EQ(manager->ActiveLevelData(), nullptr);
  }
}

TEST_F(GameManagerTest, CompletingLevelsInOrderMovesOnAndOutOfOrderIsAReplay) {
  Start({.packSizes = {9}});
  for (int32_t n = 1; n <= 4; ++n) manager->LevelCompleted(n);
  ASSERT_EQ(manager->LastCompletedLevel(), 4);
  // The open levels reach one past the last completed: with 4 done, 5 can be played and 6 cannot.
  EXPECT_FALSE(manager->IsLevelLocked(5));
  EXPECT_TRUE(manager->IsLevelLocked(6));

  // Progress moves only when the number is the last completed plus one. After 4, completing 7
  // leaves progress at 4 and stores isReplay as 1; completing 5 moves it to 5 and stores 0;
  // completing 2 after that is a replay again.
  manager->LevelCompleted(7);
  EXPECT_EQ(manager->LastCompletedLevel(), 4);
  EXPECT_EQ(runtime().settings().GetInt("isReplay", -1), 1);
  manager->LevelCompleted(5);
  EXPECT_EQ(manager->LastCompletedLevel(), 5);
  EXPECT_EQ(runtime().settings().GetInt("isReplay", -1), 0);
  manager->LevelCompleted(2);
  EXPECT_EQ(manager->LastCompletedLevel(), 5);
  EXPECT_EQ(runtime().settings().GetInt("isReplay", -1), 1);
}

TEST_F(GameManagerTest, ACompletedLevelKeepsOnlyItsFoundExtraWords) {
  Start();
  manager->StartLevel(0, 0);
  // The reference stays good across LevelCompleted, since the record is emptied in place rather
  // than replaced.
  LevelSaveData& record = *manager->ActiveLevelSaveData();
  record.foundLevelWords = {u"天地"};
  record.foundExtraWords = {u"一二"};
  record.letterHints = {{u"日月", 0}};
  record.tileHints = {{u"天地", 1}};
  record.boardData = BoardData{1, 2, {{u'日', u'月'}}};
  manager->LevelCompleted(1);
  EXPECT_TRUE(record.foundLevelWords.empty());
  EXPECT_TRUE(record.letterHints.empty());
  EXPECT_TRUE(record.tileHints.empty());
  EXPECT_FALSE(record.boardData.has_value());
  EXPECT_EQ(record.foundExtraWords, (std::set<engine::Text>{u"一二"}));
}

TEST_F(GameManagerTest, LockingIsOffOnlyInADevelopmentBuildThatAsksForIt) {
  auto noLocking = [](GameManager& m) { m.disableLevelLocking = true; };
  // With nothing completed only level 1 is open, so level 3 is locked unless the switch acts. The
  // same setting is tried in both kinds of build, which shows that the setting alone is not
  // enough.
  Start({.developmentBuild = false, .configure = noLocking});
  EXPECT_TRUE(manager->IsLevelLocked(3));
  Start({.developmentBuild = true, .configure = noLocking});
  EXPECT_FALSE(manager->IsLevelLocked(3));
}

TEST_F(GameManagerTest, DevelopmentStartSettingsActOnlyInADevelopmentBuild) {
  auto settings = [](GameManager& m) {
    m.startOnLevel = 4;
    m.startWithCoins = 999;
  };
  Start({.developmentBuild = false, .configure = settings});
  EXPECT_EQ(manager->LastCompletedLevel(), 0);
  EXPECT_EQ(manager->NumCoins(), 100);
  Start({.developmentBuild = true, .configure = settings});
  // The setting names the level to play next, so the last completed one is set to one less: 4
  // gives 3.
  EXPECT_EQ(manager->LastCompletedLevel(), 3);
  EXPECT_EQ(manager->NumCoins(), 999);
}

TEST_F(GameManagerTest, WithoutAControllerOrACoinDisplayEverythingLogsAndNothingCrashes) {
  Start({.withController = false, .scripted = false});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] gameController is not set"));
  manager->StartLevel(0, 0);
  EXPECT_EQ(CurrentScreen(), "game");
  manager->UseHint("letter");
  EXPECT_EQ(manager->HintAmounts().at("letter"), 2);  // the hint did nothing, so it costs nothing
  manager->AddCoins(5);
  // Ten letters fill the meter of 10 exactly and pay 25, so the balance goes 100, 105, 130.
  manager->ExtraWordFound(u"一二三四五六七八九十");
  EXPECT_EQ(manager->NumCoins(), 130);
  engine::UiRect& source = manager->object().rect();
  // With no coin display there is nothing to animate, but the coins must still arrive: 130 becomes
  // 140.
  manager->AddCoinsAnimate(10, source, 0);
  EXPECT_EQ(manager->NumCoins(), 140);
}

// --- Hints -----------------------------------------------------------------------------------

TEST_F(GameManagerTest, AHintIsTakenFromStockThenPaidWithCoinsAndRefusedWhenNeitherIsThere) {
  Start({.startingCoins = 25});
  int updates = 0;
  std::string updatedId;
  manager->OnHintAmountUpdated.AddListener([&](const std::string& id) {
    ++updates;
    updatedId = id;
  });
  manager->UseHint("tile");  // stock 1
  EXPECT_EQ(manager->HintAmounts().at("tile"), 0);
  EXPECT_EQ(manager->NumCoins(), 25);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(updatedId, "tile");
  manager->UseHint("tile");  // stock 0, cost 20 <= 25
  EXPECT_EQ(manager->HintAmounts().at("tile"), 0);
  EXPECT_EQ(manager->NumCoins(), 5);
  // The event is raised for a hint paid with coins as well, although the stock stays at 0. The
  // refused use further down raises nothing.
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(Popup("not_enough_coins").showings, 0);
  manager->UseHint("tile");  // stock 0, cost 20 > 5
  Settle();
  EXPECT_EQ(Popup("not_enough_coins").showings, 1);
  EXPECT_TRUE(Popup("not_enough_coins").isShowing());
  EXPECT_EQ(manager->NumCoins(), 5);
  EXPECT_EQ(updates, 2);
  // Two entries for three uses: the third was refused before the board was touched.
  EXPECT_EQ(scripted().applied, (std::vector<std::string>{"tile", "tile"}));
}

TEST_F(GameManagerTest, AHintThatCannotBeAppliedChargesNothing) {
  Start();
  scripted().hintApplies = false;
  int updates = 0;
  manager->OnHintAmountUpdated.AddListener([&](const std::string&) { ++updates; });
  // Two are in stock, so this tries the stock path. The shuffle has none and costs 30 of the 100
  // coins, so it tries the coin path. Both are put to ApplyHint, and both stay unpaid because it
  // declines.
  manager->UseHint("letter");   // from stock
  manager->UseHint("shuffle");  // with coins
  EXPECT_EQ(manager->HintAmounts().at("letter"), 2);
  EXPECT_EQ(manager->NumCoins(), 100);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(scripted().applied, (std::vector<std::string>{"letter", "shuffle"}));
}

TEST_F(GameManagerTest, HintIdsThatAreNotConfiguredOrNotKnownAreLoggedAndChangeNothing) {
  // Two different mistakes: "tile" is a hint the game can carry out but is not configured here,
  // while "magic" is configured, and so has a stock, but nothing can carry it out.
  Start({.hints = {{"letter", 1, 10}, {"magic", 3, 10}}});
  manager->UseHint("tile");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] There is no hint with the given hint id: tile"));
  manager->UseHint("magic");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] UseHint: Unknown hint id: magic"));
  EXPECT_EQ(manager->HintAmounts().at("magic"), 3);
  manager->AddHint("tile", 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] AddHint: Unknown hint id: tile"));
  // Adding to a hint that is not configured must not create an entry, or the stray id would be
  // written into the save.
  EXPECT_EQ(manager->HintAmounts().count("tile"), 0u);
  EXPECT_TRUE(scripted().applied.empty());
  manager->AddHint("letter", 2);
  EXPECT_EQ(manager->HintAmounts().at("letter"), 3);
}

TEST_F(GameManagerTest, FreeHintsInADevelopmentBuildCostNoCoinsAndNeverDriveTheStockBelowZero) {
  Start({.startingCoins = 0, .developmentBuild = true, .configure = [](GameManager& m) { m.freeHints = true; }});
  manager->UseHint("shuffle");
  // Free hints still draw on the stock while there is some, 2 to 1 here. The shuffle above had
  // none left and stays at 0 instead of going to -1.
  manager->UseHint("letter");
  EXPECT_EQ(manager->HintAmounts().at("shuffle"), 0);
  EXPECT_EQ(manager->HintAmounts().at("letter"), 1);
  EXPECT_EQ(manager->NumCoins(), 0);
  EXPECT_EQ(Popup("not_enough_coins").showings, 0);
  EXPECT_EQ(scripted().applied.size(), 2u);
}

// --- Coins and extra words -------------------------------------------------------------------

TEST_F(GameManagerTest, CoinsAreAddedAndTakenButTheBalanceNeverGoesBelowZero) {
  Start();
  manager->AddCoins(-30);
  EXPECT_EQ(manager->NumCoins(), 70);
  manager->AddCoins(-500, false);
  EXPECT_EQ(manager->NumCoins(), 0);
  // The balance is 0 after the clamp above, so this lands exactly on the largest value, and the
  // next 10 coins must leave it there rather than wrap round to a negative number.
  manager->AddCoins(std::numeric_limits<int32_t>::max());
  manager->AddCoins(10);
  EXPECT_EQ(manager->NumCoins(), std::numeric_limits<int32_t>::max());
}

TEST_F(GameManagerTest, AnExtraWordFillsTheMeterAndOneOverfillPaysOnceAndCarriesTheRest) {
  struct Case {
    int32_t meterBefore;
    std::u16string word;
    int32_t meterAfter;
    int32_t paid;
  };
  // With a meter of 10 paying 25: 8 + 4 = 12 pays and leaves 2; 0 + 2 pays nothing; 9 + 1 = 10
  // just reaches the size, which is enough to pay, and leaves 0. The last case reaches 5 + 20 =
  // 25, twice the size and more, yet pays once and keeps the remainder 5.
  for (const Case& c : {Case{8, u"一二三四", 2, 25}, Case{0, u"一二", 2, 0}, Case{9, u"一", 0, 25},
                        Case{5, u"一二三四五六七八九十一二三四五六七八九十", 5, 25}}) {
    Start();
    manager->StartLevel(0, 0);
    // Fill the meter to its starting point with short words.
    for (int32_t i = 0; i < c.meterBefore; ++i) manager->ExtraWordFound(engine::Text(1, static_cast<char16_t>(u'甲' + i)));
    ASSERT_EQ(manager->NumExtraWordLettersFound(), c.meterBefore);
    const int32_t coins = manager->NumCoins();
    int raised = 0;
    manager->OnExtraWordFound.AddListener([&] { ++raised; });
    manager->ExtraWordFound(c.word);
    EXPECT_EQ(manager->NumExtraWordLettersFound(), c.meterAfter) << c.meterBefore;
    EXPECT_EQ(manager->NumCoins(), coins + c.paid) << c.meterBefore;
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(manager->ActiveLevelSaveData()->foundExtraWords.count(c.word), 1u);
  }
}

TEST_F(GameManagerTest, TheCoinDisplayShowsTheBalanceFromTheStartAndAfterEachChangeAskedFor) {
  Start({.withCoinDisplay = true});
  auto* coins = CoinAnimationManager::Instance(runtime());
  ASSERT_NE(coins, nullptr);
  const engine::Label& text = *coins->coinsText.get();
  EXPECT_EQ(text.TextUtf8(), "100");
  manager->AddCoins(-30);
  EXPECT_EQ(text.TextUtf8(), "70");
  // The balance is now 75 while the label is left at 70. Callers that pass false put off the label
  // until a later change brings it up to date.
  manager->AddCoins(5, false);
  EXPECT_EQ(text.TextUtf8(), "70");
  manager->StartLevel(0, 0);
  manager->ExtraWordFound(u"一二三四五六七八九十");  // fills the meter: 25 coins
  app->RunFor(1);
  // 75 + 25 = 100. The label ends on the same number, so it takes the balance itself and does not
  // merely add 25 to the 70 it was showing.
  EXPECT_EQ(manager->NumCoins(), 100);
  EXPECT_EQ(text.TextUtf8(), "100");
}

TEST_F(GameManagerTest, AMeterOfSizeZeroNeverPaysAndShowsAsEmpty) {
  // A size of 0 must be handled apart, since neither the fill fraction nor the remainder can be
  // worked out by dividing by it.
  Start({.extraWordsAmount = 0});
  manager->StartLevel(0, 0);
  manager->ExtraWordFound(u"一二");
  EXPECT_EQ(manager->NumCoins(), 100);
  manager->ShowExtraWords();
  Settle();
  const auto& data = Popup("extra_words").shownWith;
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(std::any_cast<float>(data[1]), 0.0f);
}

TEST_F(GameManagerTest, TheExtraWordsPopupGetsTheRewardTheFillAndTheLevelsFoundWords) {
  Start();
  manager->StartLevel(0, 0);
  manager->ExtraWordFound(u"一二");
  manager->ExtraWordFound(u"三四五");
  manager->ShowExtraWords();
  Settle();
  const auto& data = Popup("extra_words").shownWith;
  ASSERT_EQ(data.size(), 3u);
  // The popup relies on this order and on these exact types: the reward as int32_t, the fill as
  // float, the words as a set. std::any_cast throws when the type differs, so a double for the
  // fill would fail here.
  EXPECT_EQ(std::any_cast<int32_t>(data[0]), 25);
  // Two letters and three make 5 of the meter's 10.
  EXPECT_FLOAT_EQ(std::any_cast<float>(data[1]), 0.5f);
  EXPECT_EQ(std::any_cast<std::set<engine::Text>>(data[2]), (std::set<engine::Text>{u"一二", u"三四五"}));
}

TEST_F(GameManagerTest, TheDictionaryIsReadWithItsLinesCleanedAndAnEmptyLineOnce) {
  // The lines cover a carriage return, spaces on both sides, a repeated word, several blank lines
  // and a word with a comma. The repeats and the blanks each collapse into one entry.
  Start({.extraWords = "一二\r\n  三四 \n\n一二\n\n五六\n七,八\n"});
  // Asking for the words waits until the reading is done, which is why the ready flag can be
  // expected to be true right after it.
  const auto& words = manager->ExtraWords();
  EXPECT_TRUE(manager->ExtraWordsReady());
  // A word holding the separator of the saved found words could not be kept: it is left out.
  EXPECT_EQ(std::set<engine::Text>(words.begin(), words.end()), (std::set<engine::Text>{u"一二", u"三四", u"", u"五六"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] The extra-word dictionary \"extra_words\" has 1 words holding \",\""));
}

TEST_F(GameManagerTest, ALookupRightAfterStartUpWaitsForTheDictionaryInsteadOfMissingWords) {
  std::string big;
  // Large enough that the reading is likely to be still under way at the first question. The word
  // looked up is the last one, so a partly read dictionary would not have it.
  for (int i = 0; i < 200000; ++i) big += "詞" + std::to_string(i) + "\n";
  big += "最後一詞\n";
  Start({.extraWords = big});
  // No frame has to pass: the first question already sees the whole dictionary.
  EXPECT_EQ(manager->ExtraWords().count(u"最後一詞"), 1u);
  EXPECT_EQ(manager->ExtraWords().size(), 200002u);  // with the empty last line
}

// --- Interstitials ---------------------------------------------------------------------------

TEST_F(GameManagerTest, AnInterstitialWaitsForThreeLevelStartsAndForTheTimeSinceTheSceneStarted) {
  Start({.timeBetweenAds = 60, .minLevelsTillNextAd = 2, .numLevelsTillFirstAd = 3});
  // The waiting time counts from the start of the scene, so even the first ad has to wait for it.
  EXPECT_EQ(manager->NextAdAt(), static_cast<double>(nowMs + 60'000));
  int closed = 0;
  auto onClosed = [&closed] { ++closed; };
  // The first ad needs three level starts, and two bring the counter only from 3 to 1. Time has
  // not passed yet either.
  for (int i = 0; i < 2; ++i) {
    manager->StartLevel(0, 0);
    EXPECT_FALSE(manager->TryShowInterstitialAd(onClosed));
  }
  manager->StartLevel(0, 0);
  EXPECT_EQ(manager->NumLevelsTillNextAd(), 0);
  nowMs += 59'999;
  EXPECT_FALSE(manager->TryShowInterstitialAd(onClosed));  // a millisecond too early
  nowMs += 1;
  EXPECT_TRUE(manager->TryShowInterstitialAd(onClosed));
  // Showing an ad starts both waits anew, and from here the shorter count for later ads applies: 2
  // instead of the 3 for the first.
  EXPECT_EQ(manager->NumLevelsTillNextAd(), 2);
  EXPECT_EQ(manager->NextAdAt(), static_cast<double>(nowMs + 60'000));
  // The intercept is on while the ad comes up and off once it is on screen.
  Settle();
  EXPECT_FALSE(intercept->activeSelf());
  app->RunFor(2);
  Settle();
  EXPECT_EQ(closed, 1);

  // Enough time again, but not enough level starts.
  nowMs += 120'000;
  manager->StartLevel(0, 0);
  // The time is long past, but one start leaves the counter at 1. The next start brings it to 0
  // and the ad is shown.
  EXPECT_FALSE(manager->TryShowInterstitialAd(nullptr));
  manager->StartLevel(0, 0);
  EXPECT_TRUE(manager->TryShowInterstitialAd(nullptr));  // no callback: nothing runs
  app->RunFor(2);
  Settle();
  // The callback given for the first ad is not kept for the second, which had none.
  EXPECT_EQ(closed, 1);
}

TEST_F(GameManagerTest, TheInterceptBlocksInputFromTheAdsShowingUntilItIsShown) {
  Start();
  auto& ads = MobileAdsManager::Instance(runtime());
  // The ads manager's events are raised by hand, so the time between "showing" and "shown" can be
  // as long as the test needs. With a real ad of the instant layer it would pass too quickly to
  // look at.
  ads.OnInterstitialAdShowing.Invoke();
  EXPECT_TRUE(intercept->activeSelf());
  app->RunFor(0.1f);
  auto* fader = manager->object().GetComponent<engine::GroupFader>();
  ASSERT_NE(fader, nullptr);
  // A tenth of a second in, the fade is under way. The bounds are wide so that the exact frame
  // length does not matter.
  EXPECT_GT(fader->alpha, 0.2f);
  EXPECT_LT(fader->alpha, 0.8f);
  app->RunFor(0.2f);
  // Done: the object is fully shown (the fader the animation brought may have gone with it).
  fader = manager->object().GetComponent<engine::GroupFader>();
  EXPECT_TRUE(!fader || fader->alpha == 1.0f);
  ads.OnInterstitialAdShown.Invoke();
  EXPECT_FALSE(intercept->activeSelf());
}

TEST_F(GameManagerTest, AnInterstitialThatDoesNotShowChangesNothing) {
  Start({.timeBetweenAds = 5, .minLevelsTillNextAd = 4, .interstitialFills = false});
  // The time is made up and the counter starts at 0, so the missing ad is the only thing that
  // stops it. A counter wrongly restarted would read 4.
  nowMs += 5000;
  const double nextAdAt = manager->NextAdAt();
  EXPECT_FALSE(manager->TryShowInterstitialAd(nullptr));
  EXPECT_EQ(manager->NumLevelsTillNextAd(), 0);
  EXPECT_EQ(manager->NextAdAt(), nextAdAt);
}

TEST_F(GameManagerTest, TheNextAdCounterStopsAtItsFloorInsteadOfOverflowing) {
  // The counter goes on down past 0 while no ad is shown, one for each level start, so it needs a
  // floor. The saved value puts it there at once instead of after 100000 starts.
  Start({.saveFile = FileWith("{\"num_levels_till_next_ad\":-100000,\"hint_amounts\":[],\"level_save_data\":[]}")});
  ASSERT_EQ(manager->NumLevelsTillNextAd(), GameManager::kMinLevelsTillNextAd);
  manager->StartLevel(0, 0);
  manager->StartLevel(0, 0);
  EXPECT_EQ(manager->NumLevelsTillNextAd(), GameManager::kMinLevelsTillNextAd);
}

// --- The saved section -----------------------------------------------------------------------

TEST_F(GameManagerTest, ASmallStateIsSavedInTheExactForm) {
  // The hints are configured in the reverse of their saved order: the map keeps them sorted by id,
  // so "letter" is written first.
  Start({.packSizes = {3}, .hints = {{"shuffle", 0, 30}, {"letter", 2, 10}}});
  manager->StartLevel(0, 1);
  LevelSaveData& two = *manager->ActiveLevelSaveData();
  two.foundLevelWords = {u"日月", u"天地"};
  two.foundExtraWords = {u"一二"};
  two.letterHints = {{u"日月", 1}};
  // A 0 in the grid is an empty cell and is written as a dash.
  two.boardData = BoardData{2, 3, {{u'天', 0, u'地'}, {0, 0, u'日'}}};
  // Level 1 is started after level 2 but is written before it, since the records are kept by level
  // number. The two starts also take the ad counter from 0 to -2.
  manager->StartLevel(0, 0);
  manager->LevelCompleted(1);
  // Level 1 is still the active level after its completion, so the word goes into its record, and
  // its three letters go to the meter.
  manager->ExtraWordFound(u"三四五");
  // The found words come out sorted, not in the order they were given, and a level without a board
  // has no "board_data" key. Saves on players' devices have this form, so a change to it must
  // still read the old one.
  EXPECT_EQ(SectionText(),
            "{\"last_level_completed\":1,\"num_coins\":100,\"num_levels_till_next_ad\":-2,\"extra_letters\":3,"
            "\"hint_amounts\":[{\"key\":\"letter\",\"value\":2},{\"key\":\"shuffle\",\"value\":0}],"
            "\"level_save_data\":["
            "{\"level_number\":1,\"found_words\":\"\",\"found_extra_words\":\"三四五\",\"letter_hints\":[],\"tile_hints\":[]},"
            "{\"level_number\":2,\"found_words\":\"天地,日月\",\"found_extra_words\":\"一二\","
            "\"letter_hints\":[{\"key\":\"日月\",\"value\":1}],\"tile_hints\":[],"
            "\"board_data\":{\"rows\":2,\"cols\":3,\"grid\":[[天,-,地],[-,-,日]]}}]}");
}

TEST_F(GameManagerTest, AFullStateReadsBackAndIsWrittenAgainByteForByte) {
  // The lists are already in the order the sorted maps and sets write them; otherwise the
  // comparison of bytes below would fail though nothing was lost.
  const std::string section =
      "{\"last_level_completed\":7,\"num_coins\":1234,\"num_levels_till_next_ad\":-3,\"extra_letters\":6,"
      "\"hint_amounts\":[{\"key\":\"letter\",\"value\":4},{\"key\":\"shuffle\",\"value\":0},{\"key\":\"tile\",\"value\":9}],"
      "\"level_save_data\":["
      "{\"level_number\":3,\"found_words\":\"\",\"found_extra_words\":\"一二,三四\",\"letter_hints\":[],\"tile_hints\":[]},"
      "{\"level_number\":8,\"found_words\":\"天地\",\"found_extra_words\":\"\","
      "\"letter_hints\":[{\"key\":\"日月\",\"value\":0}],\"tile_hints\":[{\"key\":\"天地\",\"value\":1},{\"key\":\"星辰\",\"value\":1}],"
      "\"board_data\":{\"rows\":3,\"cols\":2,\"grid\":[[日,月],[-,星],[-,辰]]}}]}";
  // A second section stands beside the manager's own, so the comparison of the whole file also
  // covers what the other one writes.
  const std::string file = "{\"game_manager\":" + section + ",\"mobile_ads_manager\":{\"consent_status\":0}}";
  Start({.packSizes = {9}, .saveFile = file});
  EXPECT_EQ(manager->LastCompletedLevel(), 7);
  EXPECT_EQ(manager->NumCoins(), 1234);
  EXPECT_EQ(manager->NumLevelsTillNextAd(), -3);
  EXPECT_EQ(manager->NumExtraWordLettersFound(), 6);
  const LevelSaveData& eight = *manager->LevelSaveDatas().at(8);
  EXPECT_EQ(eight.foundLevelWords, (std::set<engine::Text>{u"天地"}));
  EXPECT_EQ(eight.tileHints.at(u"星辰"), 1);
  ASSERT_TRUE(eight.boardData.has_value());
  EXPECT_EQ(eight.boardData->board, (std::vector<std::vector<char16_t>>{{u'日', u'月'}, {0, u'星'}, {0, u'辰'}}));
  EXPECT_FALSE(manager->LevelSaveDatas().at(3)->boardData.has_value());
  EXPECT_TRUE(manager->LevelSaveDatas().at(3)->foundLevelWords.empty());
  EXPECT_EQ(SaveAndRead(), file);
  // Nothing in a sound save may be reported as mended or dropped.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "[GameManager]"));
}

TEST_F(GameManagerTest, ProgressSurvivesARestartOfTheScene) {
  Start();
  manager->StartLevel(0, 0);
  manager->ExtraWordFound(u"一二");
  manager->UseHint("letter");
  manager->AddCoins(7);
  manager->LevelCompleted(1);
  manager->StartNextLevel();
  manager->ActiveLevelSaveData()->boardData = BoardData{1, 2, {{u'日', 0}}};
  // Taken while the manager still exists. It covers a used hint, added coins, a completed level
  // that keeps its extra word, and level 2 in play with a board.
  const std::string before = SectionText();
  app.reset();  // the scene ends: the saving service writes the file
  Start({.keepSave = true});
  EXPECT_EQ(SectionText(), before);
  EXPECT_EQ(manager->LevelSaveDatas().at(2)->boardData->board[0][1], 0);
}

TEST_F(GameManagerTest, ALaterDuplicateRecordReplacesTheEarlierOne) {
  Start({.saveFile = FileWith(
             "{\"hint_amounts\":[],\"level_save_data\":["
             "{\"level_number\":2,\"found_words\":\"天地\"},{\"level_number\":2,\"found_words\":\"日月\"}]}")});
  ASSERT_EQ(manager->LevelSaveDatas().size(), 1u);
  // The later record takes the place of the earlier as a whole; the words of the two are not
  // merged.
  EXPECT_EQ(manager->LevelSaveDatas().at(2)->foundLevelWords, (std::set<engine::Text>{u"日月"}));
}

TEST_F(GameManagerTest, HintKindsMissingFromAnOlderSaveStartFromTheirStartAmount) {
  Start({.saveFile = FileWith("{\"num_coins\":5,\"hint_amounts\":[{\"key\":\"letter\",\"value\":0}],\"level_save_data\":[]}")});
  // A saved 0 is kept, as the player has used those hints up. Only the kinds with no saved entry
  // take their start amount, so a hint added by an update is not empty for existing players.
  EXPECT_EQ(manager->HintAmounts(), (std::map<std::string, int32_t>{{"letter", 0}, {"tile", 1}, {"shuffle", 0}}));
  manager->UseHint("tile");
  EXPECT_EQ(manager->HintAmounts().at("tile"), 0);
  EXPECT_EQ(Popup("not_enough_coins").showings, 0);
}

TEST_F(GameManagerTest, OutOfRangeNumbersInTheSaveAreBroughtIntoRange) {
  Start({.saveFile = FileWith(
             "{\"last_level_completed\":-4,\"num_coins\":-50,\"num_levels_till_next_ad\":-99999999999,"
             "\"extra_letters\":-3,\"hint_amounts\":[{\"key\":\"letter\",\"value\":-2},{\"key\":\"tile\",\"value\":99999999999}],"
             "\"level_save_data\":[{\"level_number\":0},{\"level_number\":-1},{\"level_number\":4,"
             "\"letter_hints\":[{\"key\":\"天地\",\"value\":2},{\"key\":\"日月\",\"value\":1},{\"key\":\"星辰\",\"value\":-1}]}]}")});
  EXPECT_EQ(manager->LastCompletedLevel(), 0);
  EXPECT_EQ(manager->NumCoins(), 0);
  // The number does not even fit 32 bits, so it has to be limited before it is narrowed. The tile
  // stock below is the same case at the upper end.
  EXPECT_EQ(manager->NumLevelsTillNextAd(), GameManager::kMinLevelsTillNextAd);
  EXPECT_EQ(manager->NumExtraWordLettersFound(), 0);
  EXPECT_EQ(manager->HintAmounts().at("letter"), 0);
  EXPECT_EQ(manager->HintAmounts().at("tile"), std::numeric_limits<int32_t>::max());
  // A negative stock would make the hint free for ever; it is 0, so the hint is paid.
  manager->UseHint("letter");
  EXPECT_EQ(Popup("not_enough_coins").showings, 1);
  ASSERT_EQ(manager->LevelSaveDatas().size(), 1u);
  // A letter hint is a position in its word, counted from 0. In words of two letters 0 and 1 are
  // possible, so 2 and -1 are dropped and the entry with 1 stays. Levels 0 and -1 are dropped as
  // well, since numbering starts at 1.
  EXPECT_EQ(manager->LevelSaveDatas().at(4)->letterHints, (std::map<engine::Text, int32_t>{{u"日月", 1}}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] The saved \"num_coins\" -50 is out of range"));
}

TEST_F(GameManagerTest, ARecordWithoutABoardIsSavedWithoutOneAndReadsBackWithout) {
  Start();
  manager->StartLevel(0, 0);
  const std::string text = SaveAndRead();
  // The key is left out entirely instead of being written with an empty value.
  EXPECT_EQ(text.find("board_data"), std::string::npos);
  Start({.keepSave = true});
  ASSERT_EQ(manager->LevelSaveDatas().count(1), 1u);
  EXPECT_FALSE(manager->LevelSaveDatas().at(1)->boardData.has_value());
}

TEST_F(GameManagerTest, AnEmptyCellIsSavedAsADashAndReadsBackEmpty) {
  Start();
  manager->StartLevel(0, 0);
  manager->ActiveLevelSaveData()->boardData = BoardData{1, 3, {{0, u'天', 0}}};
  EXPECT_NE(SaveAndRead().find("\"grid\":[[-,天,-]]"), std::string::npos);
  Start({.keepSave = true});
  EXPECT_EQ(manager->LevelSaveDatas().at(1)->boardData->board, (std::vector<std::vector<char16_t>>{{0, u'天', 0}}));
}

TEST_F(GameManagerTest, ABoardOfTheWrongShapeIsDroppedAndTheLevelsOtherProgressKept) {
  struct Case {
    const char* name;
    std::string board;
  };
  // The declared size and the grid must agree, both sides must be at least 1, and neither may
  // exceed kMaxBoardSide, which is 64. Each case breaks one of these rules or gives a value of the
  // wrong kind.
  for (const Case& c : {
           Case{"too few rows", "{\"rows\":2,\"cols\":2,\"grid\":[[天,地]]}"},
           Case{"a short row", "{\"rows\":2,\"cols\":2,\"grid\":[[天,地],[日]]}"},
           Case{"absurd size", "{\"rows\":100000,\"cols\":2,\"grid\":[]}"},
           Case{"no rows", "{\"rows\":0,\"cols\":0,\"grid\":[]}"},
           Case{"negative", "{\"rows\":-1,\"cols\":2,\"grid\":[]}"},
           Case{"not a grid", "{\"rows\":1,\"cols\":1,\"grid\":\"天\"}"},
           Case{"a cell that is a list", "{\"rows\":1,\"cols\":1,\"grid\":[[[天]]]}"},
           Case{"not an object", "7"},
       }) {
    // The capture outlives the restarts, so without this the message of the first case would pass
    // for all the later ones.
    log.Clear();
    Start({.saveFile = FileWith("{\"num_coins\":40,\"hint_amounts\":[],\"level_save_data\":[{\"level_number\":1,"
                                "\"found_words\":\"天地\",\"found_extra_words\":\"一二\",\"board_data\":" +
                                c.board + "}]}")});
    ASSERT_EQ(manager->LevelSaveDatas().count(1), 1u) << c.name;
    const LevelSaveData& one = *manager->LevelSaveDatas().at(1);
    EXPECT_FALSE(one.boardData.has_value()) << c.name;
    // Only the board is lost. The words of the same record and the coins outside it are read as
    // usual.
    EXPECT_EQ(one.foundLevelWords, (std::set<engine::Text>{u"天地"})) << c.name;
    EXPECT_EQ(one.foundExtraWords, (std::set<engine::Text>{u"一二"})) << c.name;
    EXPECT_EQ(manager->NumCoins(), 40) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] The saved board of level 1 is dropped")) << c.name;
  }
}

TEST_F(GameManagerTest, ADamagedSectionKeepsTheOtherSectionsAndACopyOfTheFile) {
  const std::string file = "{\"game_manager\":\"garbage\",\"theme_manager\":{\"active\":2}}";
  Start({.saveFile = file});
  EXPECT_EQ(manager->NumCoins(), 100);  // defaults
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] The saved section \"game_manager\" is not an object"));
  // The name of the copy is left open: any other file with exactly the damaged bytes will do.
  bool copyKept = false;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename() != "save.json" && FileText(e.path()) == file) copyKept = true;
  EXPECT_TRUE(copyKept);
  // The other sections are still read.
  std::optional<Value> section = SaveManager::Instance(runtime())->LoadSave("theme_manager");
  // The bad section must not take the rest of the file with it, as the other managers read theirs
  // from the same file.
  ASSERT_TRUE(section.has_value());
  EXPECT_EQ((*section)["active"].AsInt(), 2);
}

TEST_F(GameManagerTest, DamagedRecordsAreSkippedAndTheRestOfTheSectionIsRead) {
  Start({.saveFile = FileWith(
             "{\"num_coins\":40,\"hint_amounts\":[5,{\"key\":\"tile\",\"value\":3}],"
             "\"level_save_data\":[\"x\",[1,2],{\"level_number\":2,\"found_words\":\"天地\"},{\"level_number\":\"three\"}]}")});
  // The bad elements are of several kinds: a bare number among the hints, then a string, a list
  // and a record whose level number is text. Each is skipped on its own, and the good entry beside
  // it is still read.
  EXPECT_EQ(manager->NumCoins(), 40);
  EXPECT_EQ(manager->HintAmounts().at("tile"), 3);
  ASSERT_EQ(manager->LevelSaveDatas().size(), 1u);
  EXPECT_EQ(manager->LevelSaveDatas().at(2)->foundLevelWords, (std::set<engine::Text>{u"天地"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] Parts of the saved section \"game_manager\" were mended"));

  log.Clear();
  // Here the lists themselves are of the wrong kind, so nothing in them can be used. The object
  // form of the hints is not taken as a substitute: the tile stock is the configured 1, not the 3
  // written there.
  Start({.saveFile = FileWith("{\"num_coins\":40,\"hint_amounts\":{\"tile\":3},\"level_save_data\":7}")});
  EXPECT_EQ(manager->NumCoins(), 40);
  EXPECT_EQ(manager->HintAmounts().at("tile"), 1);  // from the configuration
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] The saved \"level_save_data\" is not a list"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameManager] The saved \"hint_amounts\" is not a list"));
}

}  // namespace
}  // namespace Tavolin::Tilefind
