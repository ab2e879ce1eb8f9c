#include "games/menus/menu_scenes.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/ui_events.h"
#include "games/menus/menu_test_support.h"

namespace Menus {
namespace {

struct Route {
  const char* button;  // path under Canvas/SafeArea
  const char* scene;
};

TEST(StartMenu, ButtonsReachTheirScenesThroughTheLoaderDelay) {
  const Route routes[] = {
      {"ButtonCY", "Tebo_MenuCY"},
      {"ButtonXHY", "Tebo_MenuXHY"},
      {"ButtonYY", "Tebo_MenuYY"},
      {"ButtonTextText", "Tebo_MenuTextText"},
      {"ButtonTextTextD", "Tebo_MenuTextTextD"},
      {"ButtonImageText", "Tebo_GameImageText"},
      {"ButtonCrossword", "Main"},
      {"ButtonTilefind", "tilefind"},
      {"ButtonGlossary", "glossary"},
      {"ButtonReview", "review"},
  };
  for (const Route& r : routes) {
    // Each route gets a new app, because a finished load leaves the menu and the next button would
    // no longer be there.
    testing::MenuApp m;
    for (const char* standIn : {"Tebo_GameImageText", "Main", "tilefind", "glossary", "review"}) m.AddStandIn(standIn);
    m.Open(kStartMenuScene);
    // Counted after the menu has opened, so sounds started by opening it do not count towards the
    // tap.
    const int clicks = m.app.audio().played;
    ASSERT_TRUE(m.app.Tap(std::string("Canvas/SafeArea/") + r.button)) << r.button;
    EXPECT_EQ(m.app.audio().played, clicks + 1) << r.button << " clicks";
    // 0.9 s falls short of the one-second delay and 0.9 + 0.15 = 1.05 s passes it, so both a load
    // that comes at once and one that comes late fail.
    m.app.RunFor(0.9f);
    EXPECT_EQ(m.rt().activeSceneName(), kStartMenuScene) << r.button;
    m.app.RunFor(0.15f);
    EXPECT_EQ(m.rt().activeSceneName(), r.scene) << r.button;
  }
}

TEST(StartMenu, PausedTimeDoesNotHoldTheLoad) {
  testing::MenuApp m;
  m.Open(kStartMenuScene);
  m.rt().SetTimeScale(0);  // as a paused game leaves it
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonXHY"));
  // Checked straight after the tap, because the press itself resets the scale. The delay runs in
  // scaled time, so at scale 0 the load would never come due.
  EXPECT_EQ(m.rt().timeScale(), 1.f);
  m.app.RunFor(1.05f);
  EXPECT_EQ(m.rt().activeSceneName(), "Tebo_MenuXHY");
}

TEST(StartMenu, UnregisteredPictureStageIsLoggedAndTheMenuStays) {
  testing::MenuApp m;
  m.Open(kStartMenuScene);
  // The capture starts before the tap because the error is logged only when the delay ends and the
  // load is tried, within the 1.1 s below.
  engine::LogCapture log;
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/ButtonImageText"));
  m.app.RunFor(1.1f);
  EXPECT_EQ(m.rt().activeSceneName(), kStartMenuScene);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No scene named 'Tebo_GameImageText'"));
}

TEST(StartMenu, LabelsAndFirstSelection) {
  testing::MenuApp m;
  m.Open(kStartMenuScene);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Title"), "成語闖天關");
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonCY/Label"), "四字成語");
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonXHY/Label"), "歇後語");
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonYY/Label"), "諺語");
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonTextText/Label"), "近義成語");
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonTextTextD/Label"), "反義成語");
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonImageText/Label"), "看圖猜成語");
  // The first series button takes the selection. Without series it moves on to another button, as
  // the last test here shows.
  EXPECT_EQ(m.rt().uiEvents().selected(), m.ButtonAt("Canvas/SafeArea/ButtonCY"));
}

TEST(StageMenus, TitlesLabelsAndTheComingSoonButton) {
  struct Case {
    const char* scene;
    const char* title;
    // Number of the "coming soon" button, one past the listed stages: 9 + 1 = 10 for the scramble
    // series, 4 + 1 = 5 for the matching ones.
    int last;
  };
  for (Case c : {Case{"Tebo_MenuCY", "四字成語", 10}, Case{"Tebo_MenuXHY", "歇後語", 10}, Case{"Tebo_MenuYY", "諺語", 10},
                 Case{"Tebo_MenuTextText", "近義成語", 5}, Case{"Tebo_MenuTextTextD", "反義成語", 5}}) {
    testing::MenuApp m;
    m.Open(c.scene);
    EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Title"), c.title);
    EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Stages/Button1/Label"), "第一關");
    EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/Stages/Button2/Label"), "第二關");
    const std::string last = "Canvas/SafeArea/Stages/Button" + std::to_string(c.last);
    EXPECT_EQ(m.app.LabelText(last + "/Label"), "敬請期待") << c.scene;
    EXPECT_FALSE(m.ButtonAt(last)->interactable);
    // Being closed is not the only guard: with no listener bound, even a press that got through
    // would start no load.
    EXPECT_EQ(m.ButtonAt(last)->onClick.ListenerCount(), 0u) << "it loads nothing";
  }
}

// The last stage's best score opens every stage button; the "coming soon" button after them has
// no stage behind it and stays closed, and looks it.
TEST(StageMenus, TheComingSoonButtonStaysClosedWhenTheLastStageQualifies) {
  struct Case {
    const char* scene;
    const char* lastKey;
    int last;
  };
  for (Case c : {Case{"Tebo_MenuCY", "Tebo_GameCY9HighScore", 10}, Case{"Tebo_MenuTextTextD", "Tebo_GameTextTextD4HighScore", 5}}) {
    testing::MenuApp m;
    // A qualifying score on stage 9 opens the buttons up to number 10, which is the "coming soon"
    // one, so StaysClosed has to close it again. For the matching series the same happens with
    // stage 4 and button 5.
    m.rt().settings().SetFloat(c.lastKey, 5000);
    m.Open(c.scene);
    // Open has already run the first frame with its starts; one more shows that the states hold in
    // later frames too, not just at the start.
    m.app.Frame();
    const std::string last = "Canvas/SafeArea/Stages/Button" + std::to_string(c.last);
    const std::string before = "Canvas/SafeArea/Stages/Button" + std::to_string(c.last - 1);
    EXPECT_TRUE(m.ButtonAt(before)->interactable) << c.scene << ": the last stage is open";
    EXPECT_FALSE(m.ButtonAt(last)->interactable) << c.scene;
    EXPECT_EQ(m.app.LabelText(last + "/Label"), "敬請期待");
    const int builds = m.builds.size();
    m.app.Tap(last);
    m.app.RunFor(1.1f);
    EXPECT_EQ(m.rt().activeSceneName(), c.scene) << "it loads nothing";
    EXPECT_EQ(static_cast<int>(m.builds.size()), builds);
  }
}

TEST(StageMenus, StageButtonsLoadTheirStageScenes) {
  struct Case {
    const char* menu;
    const char* key;  // opens the series up to the last stage scene
    int stage;
    const char* scene;
  };
  // A score on stage k opens the buttons up to k + 1, so the stage 8 key makes button 9 usable as
  // well as button 1. Stage 1 loads the name without a number, "Tebo_GameCY", and stage 9 loads
  // "Tebo_GameCY9".
  for (Case c : {Case{"Tebo_MenuCY", "Tebo_GameCY8HighScore", 1, "Tebo_GameCY"},
                 Case{"Tebo_MenuCY", "Tebo_GameCY8HighScore", 9, "Tebo_GameCY9"},
                 Case{"Tebo_MenuXHY", "Tebo_GameXHY8HighScore", 5, "Tebo_GameXHY5"},
                 Case{"Tebo_MenuYY", "Tebo_GameYY8HighScore", 2, "Tebo_GameYY2"},
                 Case{"Tebo_MenuTextText", "Tebo_GameTextText3HighScore", 4, "Tebo_GameTextText4"},
                 Case{"Tebo_MenuTextTextD", "Tebo_GameTextTextD3HighScore", 1, "Tebo_GameTextTextD"}}) {
    testing::MenuApp m;
    // An unregistered scene name would only log an error and leave the menu active, so the target
    // has to exist before the tap.
    m.AddStandIn(c.scene);
    m.rt().settings().SetFloat(c.key, 2000);
    m.Open(c.menu);
    ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/Stages/Button" + std::to_string(c.stage)));
    m.app.RunFor(1.05f);
    EXPECT_EQ(m.rt().activeSceneName(), c.scene) << c.menu << " stage " << c.stage;
  }
}

TEST(StageMenus, ClosedButtonsDoNotLoad) {
  testing::MenuApp m;
  // With the target registered, staying on the menu can only mean that the button is closed, not
  // that the scene was missing.
  m.AddStandIn("Tebo_GameCY2");
  m.Open("Tebo_MenuCY");
  // Tap is expected to return true on a closed button too, so its result does not tell whether the
  // press took effect; the scene check does.
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/Stages/Button2"));
  m.app.RunFor(1.1f);
  EXPECT_EQ(m.rt().activeSceneName(), "Tebo_MenuCY");
}

TEST(MenuScenes, RegistersEveryMenu) {
  testing::MenuApp m;
  for (const char* scene :
       {kStartMenuScene, "Tebo_MenuCY", "Tebo_MenuXHY", "Tebo_MenuYY", "Tebo_MenuTextText", "Tebo_MenuTextTextD"})
    EXPECT_NE(m.rt().scenes().Find(scene), nullptr) << scene;
}

// Without stage lists there are no series: the start menu still opens, with the other games.
TEST(MenuScenes, MissingStageListsLeaveTheStartMenuWithoutSeries) {
  engine::HeadlessOptions options;
  options.contentDir = IDIOM_TEST_DATA_DIR "/testdata/empty_content";
  // The capture must exist before the app is built: MenuApp's constructor registers the scenes,
  // and the message about the missing list is logged then.
  engine::LogCapture log;
  testing::MenuApp m(options);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[StageList] jumbla/stages.txt is missing"));
  EXPECT_EQ(m.rt().scenes().Find("Tebo_MenuXHY"), nullptr);
  m.Open(kStartMenuScene);
  EXPECT_EQ(m.app.Find("Canvas/SafeArea/ButtonCY"), nullptr);
  EXPECT_EQ(m.app.LabelText("Canvas/SafeArea/ButtonCrossword/Label"), "成語填字");
  EXPECT_EQ(m.rt().uiEvents().selected(), m.ButtonAt("Canvas/SafeArea/ButtonCrossword"));
}

}  // namespace
}  // namespace Menus
