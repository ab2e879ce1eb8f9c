/*
 * Checks how stored high scores turn into open stage buttons. The table-driven test writes scores
 * to the settings, opens a real menu and compares its buttons with the expected set, while the
 * later tests build small scenes to reach what the real menus cannot show, such as a last button
 * that leads somewhere or a button that is absent. Scores are stored before the scene loads
 * throughout, because the menu works out its buttons from what it finds then. Key names and
 * thresholds are checked on bare components without a scene.
 */
#include "games/menus/level_scripts.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "games/menus/menu_test_support.h"

namespace Menus {
namespace {

// One row of the table: the settings present before the menu opens, and the buttons expected to be
// open afterwards.
struct UnlockCase {
  const char* name;
  const char* menu;
  std::map<std::string, float> stored;
  std::set<int> open;  // stage buttons from 2 up that must be open; all others closed
};
// The shipped menus end in a "coming soon" button with no stage behind it: it stays closed even
// when the menu component opens it (see StageMenu.TheLastKeyedStageOpensTheButtonAfterIt).

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

// Both ends are included, so Range(2, 4) gives 2, 3 and 4.
std::set<int> Range(int from, int to) {
  std::set<int> s;
  for (int i = from; i <= to; ++i) s.insert(i);
  return s;
}

class StageUnlocking : public ::testing::TestWithParam<UnlockCase> {};

// Checking closed buttons as strictly as open ones catches a menu that unlocks too much, not just
// one that unlocks too little.
TEST_P(StageUnlocking, OpensExactlyTheButtonsUpToTheBestQualifyingStage) {
  const UnlockCase& c = GetParam();
  testing::MenuApp m;
  for (auto& [key, value] : c.stored) m.rt().settings().SetFloat(key, value);
  m.Open(c.menu);
  // The last button is one past the keyed stages: 4 + 1 = 5 for the two matching menus, 9 + 1 = 10
  // for the scramble menus.
  const int last = c.menu == std::string("Tebo_MenuTextText") || c.menu == std::string("Tebo_MenuTextTextD") ? 5 : 10;
  engine::Button* first = m.ButtonAt("Canvas/SafeArea/Stages/Button1");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->interactable) << "the first stage is always open";
  for (int b = 2; b <= last; ++b) {
    engine::Button* button = m.ButtonAt("Canvas/SafeArea/Stages/Button" + std::to_string(b));
    ASSERT_NE(button, nullptr) << b;
    EXPECT_EQ(button->interactable, c.open.count(b) == 1) << "Button" << b;
  }
  // Finding no further button proves that the loop above covered the whole menu.
  EXPECT_EQ(m.ButtonAt("Canvas/SafeArea/Stages/Button" + std::to_string(last + 1)), nullptr);
}

// The highest stage that reaches the threshold decides, and the button after it opens too. In
// BestStageCounts stage 3 holds 1200 against a threshold of 1000, so buttons 2 to 4 open although
// stage 1 holds 0. NinthStageOpensEveryStage stops at 9 rather than 10, since the tenth button has
// no stage behind it. A score under the last stage's own name, such as "Tebo_GameCY10HighScore",
// opens nothing because that key is not consulted.
INSTANTIATE_TEST_SUITE_P(
    Menus, StageUnlocking,
    ::testing::Values(
        UnlockCase{"FreshInstallOpensNothing", "Tebo_MenuCY", {}, {}},
        UnlockCase{"Exactly1000Opens", "Tebo_MenuCY", {{"Tebo_GameCYHighScore", 1000}}, {2}},
        UnlockCase{"JustBelowDoesNot", "Tebo_MenuCY", {{"Tebo_GameCYHighScore", 999.9f}}, {}},
        UnlockCase{"BestStageCounts", "Tebo_MenuCY", {{"Tebo_GameCYHighScore", 0}, {"Tebo_GameCY3HighScore", 1200}}, {2, 3, 4}},
        UnlockCase{"LowerStagesBelowTheBestDoNotMatter", "Tebo_MenuXHY",
                   {{"Tebo_GameXHYHighScore", 1500}, {"Tebo_GameXHY5HighScore", 1000}}, Range(2, 6)},
        UnlockCase{"NinthStageOpensEveryStage", "Tebo_MenuYY", {{"Tebo_GameYY9HighScore", 1000}}, Range(2, 9)},
        UnlockCase{"LastStageHasNoKey", "Tebo_MenuCY", {{"Tebo_GameCY10HighScore", 5000}}, {}},
        UnlockCase{"OtherSeriesDoNotCount", "Tebo_MenuCY", {{"Tebo_GameXHYHighScore", 5000}}, {}},
        UnlockCase{"TextText1300OpensNothing", "Tebo_MenuTextText", {{"Tebo_GameTextTextHighScore", 1300}}, {}},
        UnlockCase{"TextText1400Opens", "Tebo_MenuTextText", {{"Tebo_GameTextTextHighScore", 1400}}, {2}},
        UnlockCase{"TextTextFourthOpensAll", "Tebo_MenuTextText", {{"Tebo_GameTextText4HighScore", 1820}}, Range(2, 4)},
        UnlockCase{"TextTextLastStageHasNoKey", "Tebo_MenuTextText", {{"Tebo_GameTextText5HighScore", 9000}}, {}},
        UnlockCase{"OppositesSecondStage", "Tebo_MenuTextTextD",
                   {{"Tebo_GameTextTextD2HighScore", 1500}, {"Tebo_GameTextTextHighScore", 1500}}, {2, 3}}),
    [](const ::testing::TestParamInfo<UnlockCase>& p) { return std::string(p.param.name); });

// The first stage's key carries no number; later ones put it between the scene name and
// "HighScore".
TEST(StageMenu, KeysFollowTheStageScenes) {
  LevelScriptCY cy;
  EXPECT_EQ(cy.StageKey(1), "Tebo_GameCYHighScore");
  EXPECT_EQ(cy.StageKey(9), "Tebo_GameCY9HighScore");
  EXPECT_EQ(cy.levelScore, 1000);
  EXPECT_EQ(cy.lastButton(), 10);
  LevelScriptDiff diff;
  EXPECT_EQ(diff.StageKey(1), "Tebo_GameTextTextDHighScore");
  EXPECT_EQ(diff.StageKey(4), "Tebo_GameTextTextD4HighScore");
  EXPECT_EQ(diff.levelScore, 1400);
  EXPECT_EQ(diff.lastButton(), 5);
  EXPECT_EQ(LevelScriptXHY().StageKey(2), "Tebo_GameXHY2HighScore");
  EXPECT_EQ(LevelScriptYY().StageKey(3), "Tebo_GameYY3HighScore");
  EXPECT_EQ(LevelScriptSame().StageKey(1), "Tebo_GameTextTextHighScore");
}

// Stage 2 alone has a score, which opens buttons 2 and 3, so their badges are hidden while 4 and 9
// keep theirs.
TEST(StageMenu, LockBadgesShowOnClosedButtonsOnly) {
  testing::MenuApp m;
  m.rt().settings().SetFloat("Tebo_GameCY2HighScore", 1000);
  m.Open("Tebo_MenuCY");
  EXPECT_EQ(m.app.ActiveInHierarchy("Canvas/SafeArea/Stages/Button2/Lock"), false);
  EXPECT_EQ(m.app.ActiveInHierarchy("Canvas/SafeArea/Stages/Button3/Lock"), false);
  EXPECT_EQ(m.app.ActiveInHierarchy("Canvas/SafeArea/Stages/Button4/Lock"), true);
  EXPECT_EQ(m.app.ActiveInHierarchy("Canvas/SafeArea/Stages/Button9/Lock"), true);
}

// The last keyed stage's score opens the series' last button too ("Button10", "Button5"), in a
// scene where that button leads to a stage.
TEST(StageMenu, TheLastKeyedStageOpensTheButtonAfterIt) {
  struct Case {
    const char* key;
    int last;
    bool yy;
  };
  // One series of each size, so that both 9 + 1 and 4 + 1 are tried.
  for (Case c : {Case{"Tebo_GameYY9HighScore", 10, true}, Case{"Tebo_GameTextTextD4HighScore", 5, false}}) {
    engine::testing::TestApp app;
    app.runtime().scenes().Register("Menu", [c](engine::Runtime&, engine::SceneObject& root) {
      engine::SceneObject& menu = root.AddChild("Menu");
      if (c.yy)
        menu.AddComponent<LevelScriptYY>();
      else
        menu.AddComponent<LevelScriptDiff>();
      // Buttons start closed, so one found open can only have been opened by the menu component.
      for (int b = 2; b <= c.last; ++b)
        root.AddChild("Button" + std::to_string(b)).AddComponent<engine::Button>().interactable = false;
    });
    // 1400 just meets the matching threshold and is above the scramble one of 1000, so a single
    // value serves both cases.
    app.runtime().settings().SetFloat(c.key, 1400);
    ASSERT_TRUE(app.runtime().LoadSceneNow("Menu"));
    app.Frame();
    for (int b = 2; b <= c.last; ++b)
      EXPECT_TRUE(app.Find("Button" + std::to_string(b))->GetComponent<engine::Button>()->interactable) << c.key << " " << b;
  }
}

// A scene of our own: a changed threshold and a missing button.
TEST(StageMenu, SceneThresholdAndMissingButtons) {
  engine::testing::TestApp app;
  app.runtime().scenes().Register("Menu", [](engine::Runtime&, engine::SceneObject& root) {
    auto& menu = root.AddChild("Menu").AddComponent<LevelScriptSame>();
    // This replaces the 1400 set by the constructor; the score of 500 below qualifies only if the
    // menu uses the changed value.
    menu.levelScore = 500;
    for (const char* name : {"Button2", "Button4"}) root.AddChild(name).AddComponent<engine::Button>().interactable = false;
  });
  app.runtime().settings().SetFloat("Tebo_GameTextText3HighScore", 500);
  // The capture has to exist before the load, as the warnings are logged while the menu sets
  // itself up.
  engine::LogCapture log;
  ASSERT_TRUE(app.runtime().LoadSceneNow("Menu"));
  app.Frame();
  EXPECT_TRUE(app.Find("Button2")->GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(app.Find("Button4")->GetComponent<engine::Button>()->interactable);
  // Stage 3 qualifies, so buttons 2 to 4 should open. The missing Button3 must not stop Button4
  // from opening, and Button5 is reported although it lies beyond the unlocked range.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[LevelScriptSame] No stage button named 'Button3'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[LevelScriptSame] No stage button named 'Button5'"));
}

}  // namespace
}  // namespace Menus
