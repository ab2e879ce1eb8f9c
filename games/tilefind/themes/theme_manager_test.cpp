// The theme manager: its saved section, the fallbacks for a bad saved index or a theme with too
// few items, locking and unlocking, and the themes the shipped settings give.
#include "games/tilefind/themes/theme_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tilefind/data/game_settings.h"

namespace Tavolin::Tilefind {
namespace {
using engine::SceneObject;

// Counts its notifications. It does not unregister itself, so a test has to do that before the
// listener goes out of scope.
class CountingListener : public IThemeBehaviour {
 public:
  void NotifyThemeChanged() override { ++calls; }
  int calls = 0;
};

// Each colour becomes the item at the same position, so the number of colours decides how many of
// the manager's ids the theme covers.
Theme MakeTheme(const std::string& name, bool locked, std::vector<engine::Color> colors) {
  Theme t;
  t.name = name;
  t.isLocked = locked;
  t.coinsToUnlock = locked ? 100 : 0;
  for (const engine::Color& c : colors) {
    ThemeItem item;
    item.color = c;
    t.themeItems.push_back(item);
  }
  return t;
}

// Runs a manager with two colour ids and three themes over a data directory that lasts for the
// whole test, so one run can read what an earlier one saved.
class ThemeManagerTest : public ::testing::Test {
 protected:
  // The old app is closed before the new one is made, so its save file is finished when the new
  // manager reads it.
  void Open(bool withSave = true) {
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    app->runtime().scenes().Register("Themes", [this, withSave](engine::Runtime&, SceneObject& root) {
      if (withSave) root.AddChild("SaveManager").AddComponent<SaveManager>();
      auto& m = root.AddChild("ThemeManager").AddComponent<ThemeManager>();
      m.themesEnabled = true;
      m.ids = {{"background", Type::Color}, {"tile", Type::Color}};
      // Copied each time the scene is built: a test changes `themes` to affect the next load and
      // manager->themes to affect the running scene.
      m.themes = themes;
    });
    app->runtime().LoadSceneNow("Themes");
    manager = ThemeManager::Instance(app->runtime());
    app->Frame();
  }
  void WriteSave(const std::string& text) {
    app.reset();  // a running scene would write the file over on teardown
    std::ofstream(dir.path() / "save.json") << text;
  }
  std::string SaveText() {
    std::ifstream in(dir.path() / "save.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Reopen() {
    app->runtime().LoadSceneNow("Themes");  // the old scene's teardown writes the file
    Open();
  }

  // "snow" has one colour for two ids on purpose. It has no value for "tile" and brings out the
  // fallback to the first theme.
  std::vector<Theme> themes = {MakeTheme("dawn", false, {engine::Color::Hex(0x111111), engine::Color::Hex(0x222222)}),
                               MakeTheme("night", true, {engine::Color::Hex(0x333333), engine::Color::Hex(0x444444)}),
                               MakeTheme("snow", true, {engine::Color::Hex(0x555555)})};
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  // Set by Open only. A test that loads the scene again directly must not use it until the next
  // Open.
  ThemeManager* manager = nullptr;
};

TEST_F(ThemeManagerTest, ANewPlayerHasTheFirstThemeAndNothingUnlocked) {
  Open();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->ActiveThemeIndex(), 0);
  EXPECT_EQ(manager->ActiveTheme()->name, "dawn");
  EXPECT_FALSE(manager->IsThemeLocked(0));
  EXPECT_TRUE(manager->IsThemeLocked(1));
  EXPECT_TRUE(manager->IsThemeLocked(manager->themes[2]));
  // Three themes give the valid indexes 0 to 2, so 3 and -1 lie just outside on either side.
  EXPECT_TRUE(manager->IsThemeLocked(3));
  EXPECT_TRUE(manager->IsThemeLocked(-1));
}

TEST_F(ThemeManagerTest, ActiveThemeAndUnlockedThemesAreKeptInTheSaveFile) {
  Open();
  manager->UnlockTheme(manager->themes[1]);
  manager->SetActiveTheme(manager->themes[1]);
  manager->UnlockTheme(manager->themes[2]);
  // Loading the scene again tears down the old one, which writes the save file. The text can then
  // be read without closing the app.
  app->runtime().LoadSceneNow("Themes");
  // Matches the exact text, so the order of the keys, the alphabetical order of the names and the
  // lack of spaces all count.
  EXPECT_NE(SaveText().find(R"("theme_manager":{"active_theme_index":1,"unlocked_themes":["night","snow"]})"),
            std::string::npos)
      << SaveText();
  Open();
  EXPECT_EQ(manager->ActiveThemeIndex(), 1);
  EXPECT_FALSE(manager->IsThemeLocked(1));
  EXPECT_FALSE(manager->IsThemeLocked(2));
}

TEST_F(ThemeManagerTest, UnlockingAnUnlockedThemeChangesNothing) {
  Open();
  manager->UnlockTheme(manager->themes[1]);
  manager->UnlockTheme(manager->themes[1]);
  EXPECT_EQ(manager->UnlockedThemes(), (std::set<std::string>{"night"}));
  manager->UnlockTheme(manager->themes[0]);  // never locked: still recorded once, still open
  manager->UnlockTheme(manager->themes[0]);
  EXPECT_EQ(manager->UnlockedThemes().size(), 2u);
  EXPECT_FALSE(manager->IsThemeLocked(0));
}

TEST_F(ThemeManagerTest, DebugUnlockAllOpensEveryThemeOnlyInADevelopmentBuild) {
  themes[1].isLocked = true;
  Open();
  // The flag alone opens nothing. The build kind is asked on each call, so switching it below
  // takes effect without opening the scene again.
  manager->debugUnlockAllThemes = true;
  app->runtime().SetDevelopmentBuild(false);
  EXPECT_TRUE(manager->IsThemeLocked(1));
  app->runtime().SetDevelopmentBuild(true);
  EXPECT_FALSE(manager->IsThemeLocked(1));
}

TEST_F(ThemeManagerTest, ASavedIndexOutOfRangeFallsBackToTheFirstTheme) {
  // 7 and 3 are past the last of the three themes, -1 is below the first, "x" is not a number, and
  // 1.5e10 is more than an int32_t can hold.
  for (const char* index : {"7", "3", "-1", "\"x\"", "1.5e10"}) {
    SCOPED_TRACE(index);
    engine::LogCapture log;
    // The 3 among the names is not a string and is skipped. "night" must still be unlocked, since
    // a bad index does not discard the rest of the section.
    WriteSave(std::string(R"({"theme_manager":{"active_theme_index":)") + index + R"(,"unlocked_themes":["night",3]}})");
    Open();
    EXPECT_EQ(manager->ActiveThemeIndex(), 0);
    EXPECT_EQ(manager->ActiveTheme()->name, "dawn");
    EXPECT_FALSE(manager->IsThemeLocked(1));
    ThemeItem item;
    ItemId id;
    ASSERT_TRUE(manager->GetThemeItem("tile", item, id));
    // "tile" is the second id, so dawn's second colour is expected.
    EXPECT_EQ(item.color, engine::Color::Hex(0x222222));
    EXPECT_TRUE(log.Contains("[ThemeManager] The saved active theme index")); 
  }
}

TEST_F(ThemeManagerTest, GetThemeItemAnswersForTheActiveThemeAndFallsBackWhenItHasTooFewItems) {
  Open();
  ThemeItem item;
  ItemId id;
  ASSERT_TRUE(manager->GetThemeItem("tile", item, id));
  EXPECT_EQ(id.id, "tile");
  EXPECT_EQ(item.color, engine::Color::Hex(0x222222));
  manager->SetActiveTheme(1);
  ASSERT_TRUE(manager->GetThemeItem("background", item, id));
  EXPECT_EQ(item.color, engine::Color::Hex(0x333333));
  manager->SetActiveTheme(2);  // snow has no "tile"
  ASSERT_TRUE(manager->GetThemeItem("background", item, id));
  EXPECT_EQ(item.color, engine::Color::Hex(0x555555));
  ASSERT_TRUE(manager->GetThemeItem("tile", item, id));
  EXPECT_EQ(item.color, engine::Color::Hex(0x222222));

  // The item still holds 0x222222 from the call before. An unknown id has to reset both outputs
  // and not leave the old answer in them.
  EXPECT_FALSE(manager->GetThemeItem("nothing", item, id));
  EXPECT_EQ(id.id, "");
  EXPECT_EQ(item.color, engine::Color::White());
}

TEST_F(ThemeManagerTest, SetActiveThemeTellsListenersInOrderAndIgnoresABadIndex) {
  Open();
  CountingListener a, b;
  manager->Register(a);
  manager->Register(b);
  manager->Register(a);  // once only
  manager->SetActiveTheme(1);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  manager->Unregister(a);
  // The bad index must leave the active theme alone and tell nobody: b goes from 1 to 2 only
  // through the valid change that follows.
  manager->SetActiveTheme(5);
  EXPECT_EQ(manager->ActiveThemeIndex(), 1);
  manager->SetActiveTheme(0);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 2);
  // b is a local and the manager keeps a plain pointer to it, while the app outlives this
  // function.
  manager->Unregister(b);
}

TEST_F(ThemeManagerTest, WithNoThemesConfiguredTheSavedChoiceIsKept) {
  themes[1].isLocked = true;
  Open();
  manager->UnlockTheme(manager->themes[1]);
  manager->SetActiveTheme(1);
  // Writes index 1 to the file while the themes still exist. They are cleared only afterwards, so
  // the next Open meets a saved choice with no themes to check it against.
  app->runtime().LoadSceneNow("Themes");
  themes.clear();
  Open();
  EXPECT_EQ(manager->ActiveTheme(), nullptr);
  ThemeItem item;
  ItemId id;
  EXPECT_FALSE(manager->GetThemeItem("tile", item, id));
  // The run without themes now writes its own section. The file must still say 1, because falling
  // back to 0 would lose the player's choice.
  app->runtime().LoadSceneNow("Themes");
  EXPECT_NE(SaveText().find(R"("theme_manager":{"active_theme_index":1,"unlocked_themes":["night"]})"), std::string::npos)
      << SaveText();
}

TEST_F(ThemeManagerTest, AThemeWithTooFewItemsIsReportedOncePerItem) {
  Open();
  // Nothing in this scene listens to the manager, so nobody has asked for "tile" yet and the first
  // lookup in the loop is the one that warns.
  manager->SetActiveTheme(2);
  engine::LogCapture log;
  ThemeItem item;
  ItemId id;
  for (int i = 0; i < 3; ++i) manager->GetThemeItem("tile", item, id);
  EXPECT_EQ(log.Count("[ThemeManager] The theme snow has no value for \"tile\""), 1);
}

// With no save manager to find, OnSingletonCreated returns early and leaves index 0 and no
// unlocked names.
TEST_F(ThemeManagerTest, WithoutASavingServiceItStartsFromDefaults) {
  Open(false);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->ActiveThemeIndex(), 0);
}

GameSettings ShippedSettings() {
  std::ifstream in(std::string(IDIOM_CONTENT_DIR) + "/tilefind/settings.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  GameSettings settings = ParseGameSettings(text.str(), "settings.txt", problems);
  // EXPECT and not ASSERT, because ASSERT returns without a value and so works only in void
  // functions. A problem in the file still fails the calling test.
  EXPECT_EQ(problems, std::vector<std::string>{});
  return settings;
}

// Relative luminance as WCAG defines it: each channel is made linear and then weighted, green most
// of all. Black gives 0 and white gives 1.
double Luminance(const engine::Color& c) {
  auto lin = [](float x) { return x <= 0.03928f ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The lighter colour goes on top, so the order of the arguments does not matter. Black and white
// give 1.05 / 0.05 = 21, and two equal colours give 1.
double Contrast(const engine::Color& a, const engine::Color& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ThemeSettings, EveryShippedThemeGivesTheTilesThreeDistinctReadableLooks) {
  // Needs no scene or runtime, since ApplyThemeSettings only fills the manager's public fields.
  ThemeManager manager;
  ApplyThemeSettings(manager, ShippedSettings());
  for (size_t t = 0; t < manager.themes.size(); ++t) {
    SCOPED_TRACE(manager.themes[t].name);
    std::vector<std::pair<engine::Color, engine::Color>> looks;
    for (const char* state : {"tile", "tile_selected", "tile_hint"}) {
      SCOPED_TRACE(state);
      ThemeItem bkg, letter;
      ItemId id;
      auto it = std::find_if(manager.ids.begin(), manager.ids.end(), [&](const ItemId& i) { return i.id == state; });
      ASSERT_NE(it, manager.ids.end());
      EXPECT_EQ(it->type, Type::Color);
      const size_t i = static_cast<size_t>(it - manager.ids.begin());
      // The letter's colour is a separate id made from the state's name, such as
      // "tile_hint_letter" for "tile_hint".
      auto lt = std::find_if(manager.ids.begin(), manager.ids.end(),
                             [&](const ItemId& x) { return x.id == std::string(state) + "_letter"; });
      ASSERT_NE(lt, manager.ids.end());
      bkg = manager.themes[t].themeItems[i];
      letter = manager.themes[t].themeItems[static_cast<size_t>(lt - manager.ids.begin())];
      // 4.5 is the lowest contrast WCAG level AA accepts for text of normal size.
      EXPECT_GE(Contrast(bkg.color, letter.color), 4.5);
      // Compared with the states already seen in this theme, so after three rounds each pair has
      // been checked once.
      for (const auto& other : looks) EXPECT_NE(other.first, bkg.color);
      looks.emplace_back(bkg.color, letter.color);
    }
  }
}

TEST(ThemeSettings, TheShippedSettingsGiveEveryThemeAValueForEveryItem) {
  std::ifstream in(std::string(IDIOM_CONTENT_DIR) + "/tilefind/settings.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  GameSettings settings = ParseGameSettings(text.str(), "settings.txt", problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  ThemeManager manager;
  std::vector<std::string> made;
  // Records the names it is asked for and returns an empty reference, so the test can count the
  // pieces without building any.
  ApplyThemeSettings(manager, settings, [&](const std::string& name) {
    made.push_back(name);
    return engine::Ref<engine::SceneObject>();
  });
  ASSERT_GE(manager.themes.size(), 4u);
  ASSERT_EQ(manager.ids.size(), settings.themeItems.size());
  EXPECT_FALSE(manager.themes[0].isLocked);
  // The maker is called once for each template item with a non-empty value, so this expects as
  // many pieces as themes.
  EXPECT_EQ(made.size(), manager.themes.size());
  for (const Theme& theme : manager.themes) {
    SCOPED_TRACE(theme.name);
    ASSERT_EQ(theme.themeItems.size(), manager.ids.size());
    for (size_t i = 0; i < manager.ids.size(); ++i) {
      if (manager.ids[i].type == Type::Template) {
        // The name has to stay in the item even though the maker returned nothing, because a
        // template element then builds its piece from it.
        EXPECT_FALSE(theme.themeItems[i].templateName.empty());
      }
    }
  }
  // Themes keep the order of the settings, so moving "night" there means changing this index too.
  const Theme& night = manager.themes[2];
  EXPECT_EQ(night.name, "night");
  EXPECT_EQ(night.themeItems[0].color, engine::Color::Hex(0x1B2140));
}

}  // namespace
}  // namespace Tavolin::Tilefind
