// The word-grid scene's main screen and level list, played as a player would: the small packs
// of the scene tests (two packs of three levels), a generated set of a thousand levels, and a
// set with no packs at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tilefind/home/level_list_items.h"
#include "games/tilefind/home/level_list_screen.h"
#include "games/tilefind/home/main_screen.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/scene/tilefind_scene.h"

namespace Tavolin::Tilefind {
namespace {
namespace fs = std::filesystem;

constexpr const char* kPlay = "Canvas/MainScreen/SafeArea/PlayButton";
constexpr const char* kToList = "Canvas/MainScreen/SafeArea/LevelListButton";
constexpr const char* kGameBack = "Canvas/GameScreen/SafeArea/TopBar/BackButton";
constexpr const char* kListBack = "Canvas/LevelListScreen/SafeArea/TopBar/BackButton";

// Goes one folder up from the test data and down again: a/testdata becomes a/scene/testdata. The
// macro's path must not end in a slash, because parent_path would then drop just the slash.
fs::path SceneTestData() { return fs::path(IDIOM_TEST_DATA_DIR).parent_path() / "scene" / "testdata"; }

// A content root with `packs` packs of `perPack` levels, each level the scene tests' first.
fs::path MakeContent(const fs::path& root, int packs, int perPack) {
  const fs::path folder = root / "tilefind";
  fs::create_directories(folder);
  // copy_file throws when the source is missing or the target already exists, so a root can be
  // filled once; a second call needs another folder.
  fs::copy_file(SceneTestData() / "tilefind" / "settings.txt", folder / "settings.txt");
  fs::copy_file(SceneTestData() / "tilefind" / "extra_words.txt", folder / "extra_words.txt");
  // Stays open through the loops and is flushed when the function returns, which is before Open
  // reads the folder.
  std::ofstream list(folder / "packs.txt");
  for (int p = 0; p < packs; ++p) {
    const std::string name = "pack_" + std::to_string(p);
    // One line per pack, separated by tabs: folder, display name, number of levels. With ten
    // levels the first is "pack_0", "pack 0", "10".
    list << name << "\tpack " << p << "\t" << perPack << "\n";
    fs::create_directories(folder / name);
    for (int l = 1; l <= perPack; ++l) {
      char file[32];
      // Pads to two digits, so 1 gives level_01.txt and 10 gives level_10.txt.
      std::snprintf(file, sizeof file, "level_%02d.txt", l);
      // The stream is a temporary, so the level file is closed at the end of this statement.
      std::ofstream(folder / name / file) << "Hint " << l << "\nXYZ\nAB\nCD\n";
    }
  }
  return root;
}

class Home : public ::testing::Test {
 protected:
  // Starts the app on the given content, or on the scene tests' packs when none is given. Options,
  // seed and ad settings come before the scene is loaded, so that it starts up with them.
  void Open(std::optional<fs::path> contentRoot = {}) {
    // Ends an earlier app first. Plain assignment would build the new one while the old one still
    // lived, both on the same data folder.
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path() / "data";
    app = std::make_unique<engine::testing::TestApp>(o);
    // A fixed seed makes random choices repeat from run to run.
    runtime().SetRandomSeed(7);
    auto& ads = MobileAdsSettings::Of(runtime());
    ads.adsEnabled = false;
    ads.consentSetting = ConsentSetting::NotRequired;
    TilefindSceneOptions options;
    options.contentRoot = contentRoot ? *contentRoot : SceneTestData();
    RegisterTilefindScene(runtime(), options);
    // A failed ASSERT here leaves Open but not the test that called it; the same holds for
    // OpenPack and OpenList.
    ASSERT_TRUE(runtime().LoadSceneNow(kSceneName));
    app->RunFor(0.5f);
  }

  // These helpers look their object up at the call and dereference it unchecked, so they are for
  // use after Open. list() also needs the list screen to have made its handler.
  engine::Runtime& runtime() { return app->runtime(); }
  GameManager& manager() { return *runtime().FindComponent<GameManager>(); }
  ScreenManager& screens() { return *runtime().FindComponent<ScreenManager>(); }
  LevelListScreen& listScreen() { return *runtime().FindComponent<LevelListScreen>(); }
  ExpandableList<PackInfo>& list() { return *listScreen().listHandler(); }
  // Null when the row has no item, since dynamic_cast passes null through. Tests check it before
  // reading a row that may be out of view.
  PackListItem* Pack(int i) { return dynamic_cast<PackListItem*>(list().ItemAt(i)); }

  // Taps the middle of the object's present rectangle, so the object must be on screen and its
  // layout settled.
  void TapObject(engine::SceneObject& o) {
    app->TapAt(o.rect().ScreenRect().center());
    app->Frame();
  }
  // Presses the pack's header, so it closes a pack that is already open. The wait of 0.6 is twice
  // the 0.3 animation; a press during the animation would be ignored.
  void OpenPack(int i) {
    PackListItem* pack = Pack(i);
    ASSERT_TRUE(pack);
    TapObject(pack->packListItemButton->object());
    app->RunFor(0.6f);
  }
  // Presses a button of the main screen, so that screen must be showing.
  void OpenList() {
    app->Tap(kToList);
    app->RunFor(0.6f);
    ASSERT_EQ(screens().CurrentScreenId(), "levels");
  }

  // Members are destroyed in reverse order: the app goes before the folder it keeps its data in.
  // The log capture exists before the test body starts, so it also hears what Open logs.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  engine::LogCapture log;
};

TEST_F(Home, TheSceneOpensOnTheMainScreenAndPlayStartsTheFirstLevel) {
  Open();
  EXPECT_EQ(screens().CurrentScreenId(), "main");
  EXPECT_EQ(app->LabelText(std::string(kPlay) + "/Text"), "關卡 1");
  // No level is active before Play is pressed, so the one found afterwards was started by the
  // press.
  EXPECT_FALSE(manager().ActiveLevelData());
  app->Tap(kPlay);
  app->RunFor(0.5f);
  EXPECT_EQ(screens().CurrentScreenId(), "game");
  ASSERT_TRUE(manager().ActiveLevelData());
  EXPECT_EQ(manager().ActiveLevelData()->LevelNumber(), 1);
  // The game screen's back button returns to the main screen through the back stack.
  app->Tap(kGameBack);
  app->RunFor(0.5f);
  EXPECT_EQ(screens().CurrentScreenId(), "main");
  EXPECT_EQ(runtime().activeSceneName(), kSceneName);
}

TEST_F(Home, ThePlayButtonGoesOnFromTheLastCompletedLevelAndHidesAfterTheFinalOne) {
  Open();
  manager().LevelCompleted(1);
  manager().LevelCompleted(2);
  // Progress was changed behind the main screen's back. Going to the list and returning shows the
  // screen again, and Play then offers level 2 + 1 = 3.
  OpenList();
  app->Tap(kListBack);
  app->RunFor(0.5f);
  EXPECT_EQ(app->LabelText(std::string(kPlay) + "/Text"), "關卡 3");
  app->Tap(kPlay);
  app->RunFor(0.5f);
  ASSERT_TRUE(manager().ActiveLevelData());
  EXPECT_EQ(manager().ActiveLevelData()->LevelNumber(), 3);

  // Leaves no level after the last completed one, so Play has nothing to offer once the main
  // screen is shown again.
  for (int32_t n = 3; n <= 6; ++n) manager().LevelCompleted(n);
  app->Tap(kGameBack);
  app->RunFor(0.5f);
  EXPECT_EQ(screens().CurrentScreenId(), "main");
  EXPECT_EQ(app->ActiveInHierarchy(kPlay), false);
  // Pressing it anyway (a keyboard player, or a stale press) starts nothing.
  runtime().FindComponent<MainScreen>()->OnPlayButtonClicked();
  EXPECT_EQ(screens().CurrentScreenId(), "main");
}

TEST_F(Home, WithNoPacksPlayDoesNothingButLogAndTheListIsEmpty) {
  const fs::path root = dir.path() / "empty";
  fs::create_directories(root / "tilefind");
  fs::copy_file(SceneTestData() / "tilefind" / "settings.txt", root / "tilefind" / "settings.txt");
  // The file holds just a comment line, so the pack list is present but empty.
  std::ofstream(root / "tilefind" / "packs.txt") << "# nothing\n";
  Open(root);
  EXPECT_EQ(screens().CurrentScreenId(), "main");
  app->Tap(kPlay);
  app->RunFor(0.3f);
  EXPECT_EQ(screens().CurrentScreenId(), "main");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[MainScreen] There are no packs to play"));
  OpenList();
  EXPECT_EQ(list().Count(), 0);
  EXPECT_EQ(list().NumItemsPlaced(), 0);
  app->input().SetMousePosition(app->ScreenCenterOf("Canvas/LevelListScreen/SafeArea/PackList"));
  // The pointer is put over the list first, so that the wheel movement goes to it. Scrolling with
  // no rows must not place an item for an index that does not exist.
  app->input().AddScroll({0, -3});
  app->RunFor(0.3f);
  EXPECT_EQ(list().NumItemsPlaced(), 0);
}

TEST_F(Home, PacksShowTheirNameRangeAndMarksAndOpenToLevelsThatLookTheirState) {
  Open();
  // Done before the list opens, so the rows are set up with level 1 completed, level 2 open and
  // level 3 locked.
  manager().LevelCompleted(1);
  OpenList();
  ASSERT_TRUE(Pack(0) && Pack(1));
  // Names go through PackDisplayName on their way to the label, hence the capitals.
  EXPECT_EQ(Pack(0)->packNameText->TextUtf8(), "FIRST");
  EXPECT_EQ(Pack(1)->packNameText->TextUtf8(), "SECOND");
  EXPECT_EQ(Pack(0)->levelRangeText->TextUtf8(), "1 - 3");
  EXPECT_EQ(Pack(1)->levelRangeText->TextUtf8(), "4 - 5");
  // With level 1 done, pack 0 starts at an open level, while pack 1 starts at 4, which is still
  // locked. Pack 0 is not complete either, as it ends at 3.
  EXPECT_FALSE(Pack(0)->lockedIcon->activeSelf());
  EXPECT_TRUE(Pack(1)->lockedIcon->activeSelf());
  EXPECT_FALSE(Pack(0)->completedIcon->activeSelf());

  OpenPack(0);
  ASSERT_TRUE(Pack(0)->IsExpanded);
  ASSERT_EQ(Pack(0)->levelListItems.size(), 3u);
  // References to pooled rows, good while the pack stays open; after the visit to the game the
  // rows are fetched again.
  LevelListItem& done = *Pack(0)->levelListItems[0];
  LevelListItem& current = *Pack(0)->levelListItems[1];
  LevelListItem& locked = *Pack(0)->levelListItems[2];
  EXPECT_EQ(done.levelNumberText->TextUtf8(), "關卡 1");
  EXPECT_EQ(current.levelHintText->TextUtf8(), "Two");
  EXPECT_TRUE(done.completedIcon->activeSelf());
  EXPECT_FALSE(current.completedIcon->activeSelf());
  EXPECT_TRUE(current.playIcon->activeSelf());
  EXPECT_FALSE(current.lockedIcon->activeSelf());
  EXPECT_TRUE(locked.lockedIcon->activeSelf());
  EXPECT_FALSE(locked.playIcon->activeSelf());
  EXPECT_FALSE(locked.levelHintText->object().activeSelf());
  EXPECT_FALSE(locked.itemButton->interactable);
  EXPECT_NE(done.background->color, current.background->color);
  EXPECT_NE(current.background->color, locked.background->color);
  // The opened pack's placeholder holds the header and its levels.
  EXPECT_GT(list().PlaceholderAt(0)->rect().size().y, 3 * 150.f);

  // A locked level does not start; a reachable one does.
  TapObject(locked.itemButton->object());
  app->RunFor(0.4f);
  EXPECT_EQ(screens().CurrentScreenId(), "levels");
  TapObject(current.itemButton->object());
  app->RunFor(0.4f);
  EXPECT_EQ(screens().CurrentScreenId(), "game");
  ASSERT_TRUE(manager().ActiveLevelData());
  EXPECT_EQ(manager().ActiveLevelData()->LevelNumber(), 2);

  // Back from the game, the list is refreshed where it was: level 2 now completed.
  manager().LevelCompleted(2);
  // Level 3 ends the first pack, which earns its completed mark, and opens level 4, which takes
  // the lock off the second.
  manager().LevelCompleted(3);
  app->Tap(kGameBack);
  app->RunFor(0.5f);
  EXPECT_EQ(screens().CurrentScreenId(), "levels");
  ASSERT_TRUE(Pack(0));
  EXPECT_TRUE(Pack(0)->IsExpanded);
  EXPECT_TRUE(Pack(0)->completedIcon->activeSelf());
  EXPECT_FALSE(Pack(1)->lockedIcon->activeSelf());
  ASSERT_EQ(Pack(0)->levelListItems.size(), 3u);
  EXPECT_TRUE(Pack(0)->levelListItems[1]->completedIcon->activeSelf());

  // Collapsing gives its levels back; the list shown going forward again starts closed.
  OpenPack(0);
  EXPECT_FALSE(Pack(0)->IsExpanded);
  EXPECT_TRUE(Pack(0)->levelListItems.empty());
  // Left open on purpose, so that the -1 below shows that reopening the list closed it.
  OpenPack(1);
  app->Tap(kListBack);
  app->RunFor(0.5f);
  OpenList();
  EXPECT_EQ(list().expandedItemIndex(), -1);
  EXPECT_TRUE(Pack(1)->levelListItems.empty());
}

TEST_F(Home, AThousandLevelsKeepAScreenfulOfItemsAliveWhileScrolling) {
  Open(MakeContent(dir.path() / "thousand", 100, 10));
  ASSERT_EQ(manager().PackInfos().size(), 100u);
  EXPECT_EQ(manager().PackInfos().back().ToLevelNumber, 1000);
  OpenList();
  // On a canvas 1920 high the list gets 1920 - 240 = 1680, about 8.4 rows of 200, so nine or ten
  // items are expected; the bounds leave room on both sides.
  const int screenful = list().NumItemsPlaced();
  EXPECT_GT(screenful, 4);
  EXPECT_LT(screenful, 12);

  auto& scroll = *listScreen().packListScrollView;
  app->input().SetMousePosition(app->ScreenCenterOf("Canvas/LevelListScreen/SafeArea/PackList"));
  int most = 0;
  for (int i = 0; i < 60; ++i) {
    app->input().AddScroll({0, -3});
    app->Frame();
    most = std::max(most, list().NumItemsPlaced());
  }
  // A hundred closed packs of 200 are 20000 high, so this is past the middle and some fifty rows
  // have gone by.
  EXPECT_GT(scroll.contentPosition().y, 10000);
  // Dragging moves the list by another path than the wheel, so the count is watched here too.
  for (int i = 0; i < 3; ++i) {
    app->Press("Canvas/LevelListScreen/SafeArea/PackList");
    app->DragBy({0, -500}, 8);
    app->Release();
    most = std::max(most, list().NumItemsPlaced());
  }
  // Lets any movement left from the last drag die down before a row is picked and tapped.
  app->RunFor(1);
  // Rows cut off at either edge may add a couple to the first count. A pool growing with the
  // distance scrolled would break the second limit.
  EXPECT_LE(most, screenful + 2);
  EXPECT_LE(list().pool().poolObjects().size(), static_cast<size_t>(screenful + 3));

  // Far down, a pack opens to its ten levels; a locked one does not start.
  const int top = list().topItemIndex();
  // The top row may be partly scrolled out, so the next one is used: its middle can be tapped.
  const int shown = top + 1;
  ASSERT_TRUE(Pack(shown));
  OpenPack(shown);
  ASSERT_TRUE(Pack(shown));
  EXPECT_TRUE(Pack(shown)->IsExpanded);
  ASSERT_EQ(Pack(shown)->levelListItems.size(), 10u);
  // No level has been completed here, so a pack this far down has its first level locked.
  EXPECT_TRUE(Pack(shown)->levelListItems[0]->lockedIcon->activeSelf());
  TapObject(Pack(shown)->levelListItems[0]->itemButton->object());
  app->RunFor(0.3f);
  EXPECT_EQ(screens().CurrentScreenId(), "levels");
  // Only the open pack's levels are made: the level pool holds no more than one pack's worth.
  EXPECT_LE(listScreen().levelListItemPool()->poolObjects().size(), 10u);
}

TEST_F(Home, NothingOfTheMainScreenOrTheListSitsUnderANotch) {
  Open();
  const float top = 120;  // pixels of a notch at the top edge
  const auto& screen = runtime().screen();
  // The area starts at the bottom left, so taking 120 off its height clears the top edge. `screen`
  // refers to the same object, but its width and height are unchanged.
  runtime().screen().safeArea = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height) - top};
  app->RunFor(0.2f);
  // Half a pixel of tolerance for rounding in the layout.
  const float limit = static_cast<float>(screen.height) - top + 0.5f;
  for (const char* path : {kPlay, "Canvas/MainScreen/SafeArea/Title", kListBack, "Canvas/LevelListScreen/SafeArea/PackList"}) {
    engine::SceneObject* o = app->Find(path);
    ASSERT_TRUE(o) << path;
    EXPECT_LE(o->rect().ScreenRect().yMax(), limit) << path;
  }
}

}  // namespace
}  // namespace Tavolin::Tilefind
