/*
 * Presses scene-loading buttons in a headless app and checks what happens at once and what happens
 * about a second later. LoaderScene builds a panel with one button per action and counts its own
 * builds, so a reload shows up as a higher count. RunFor advances time by 0.9 s and then by 0.15
 * s, which brackets the one-second delay from both sides. Other tests call the loader components
 * directly, or use the real start menu, to cover unset names, the sound source lookup and the rate
 * button.
 */
#include "games/menus/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/app_settings.h"
#include "games/menus/jumbla_load_level.h"
#include "games/menus/menu_test_support.h"
#include "games/menus/menu_widgets.h"
#include "games/menus/pairo_load_level.h"

namespace Menus {
namespace {

// A game panel of our own: a "Sound" source and one button per loader action.
struct LoaderScene {
  testing::MenuApp m;
  int built = 0;
  // Read while "Game" is being built, so a change takes effect only when the scene is opened
  // again.
  bool withClip = true;

  LoaderScene() {
    m.AddStandIn("Next");
    // The builder captures `this` and runs again when the scene reloads, so the fixture must stay
    // at one address for as long as its runtime can load "Game".
    m.rt().scenes().Register("Game", [this](engine::Runtime&, engine::SceneObject& root) {
      ++built;
      AddSoundObject(root);
      engine::SceneObject& canvas = AddCanvas(root);
      auto add = [&](const char* name, float y, void (SceneLoader::*action)()) {
        engine::Button& b = AddButton(canvas, name, name, {0, y}, {400, 150}, palette::kMore);
        auto& loader = b.object().AddComponent<Pairo::PairoLoadLevel>();
        loader.levelName = "Next";
        loader.urlName = "https://example.org/app";
        if (withClip) loader.soundLoad = ClickSound();
        // The listener is bound through the SceneLoader base, so one helper can take any of the
        // three member functions although the component is a PairoLoadLevel.
        b.onClick.AddPersistentListener<SceneLoader>(loader, action);
      };
      add("Restart", -200, &SceneLoader::RestartLevel);
      add("Load", -400, &SceneLoader::LoadLevel);
      add("Url", -600, &SceneLoader::LoadURL);
    });
    m.Open("Game");
  }
};

TEST(SceneLoader, RestartOnAPausedGamePlaysTheClickAndReloadsOneSecondLater) {
  LoaderScene s;
  // A time scale of 0 is the paused state. The press itself has to set it back to 1, which is
  // checked before any time is run.
  s.m.rt().SetTimeScale(0);
  // A baseline count, so that sounds played while the scene opened do not affect the comparison.
  const int playedBefore = s.m.app.audio().played;
  ASSERT_TRUE(s.m.app.Tap("Canvas/Restart"));
  EXPECT_EQ(s.m.rt().timeScale(), 1.f);
  EXPECT_EQ(s.m.app.audio().played, playedBefore + 1);
  EXPECT_EQ(s.m.app.audio().lastClip, "button_click");
  s.m.app.RunFor(0.9f);
  EXPECT_EQ(s.built, 1) << "not before the delay";
  // 0.9 + 0.15 = 1.05 s since the press, just past the delay.
  s.m.app.RunFor(0.15f);
  EXPECT_EQ(s.built, 2);
  EXPECT_EQ(s.m.rt().activeSceneName(), "Game");
}

TEST(SceneLoader, WithoutAClipLoadsSilentlyAfterTheSameDelay) {
  LoaderScene s;
  s.withClip = false;
  // The fixture's constructor already built "Game" with a clip, so it is opened again to get
  // buttons without one.
  s.m.Open("Game");
  const int playedBefore = s.m.app.audio().played;
  ASSERT_TRUE(s.m.app.Tap("Canvas/Load"));
  s.m.app.RunFor(0.9f);
  EXPECT_EQ(s.m.builds["Next"], 0);
  s.m.app.RunFor(0.15f);
  EXPECT_EQ(s.m.builds["Next"], 1);
  EXPECT_EQ(s.m.app.audio().played, playedBefore);
}

TEST(SceneLoader, EachPressSchedulesItsOwnCall) {
  LoaderScene s;
  ASSERT_TRUE(s.m.app.Tap("Canvas/Url"));
  ASSERT_TRUE(s.m.app.Tap("Canvas/Url"));
  // Long enough for both pending calls to run. Two opened addresses show that the second press
  // neither replaces the first nor is swallowed by it.
  s.m.app.RunFor(1.1f);
  EXPECT_EQ(s.m.app.system().openedUrls.size(), 2u);
}

TEST(SceneLoader, LoadUrlOpensTheAddressAfterTheDelay) {
  LoaderScene s;
  ASSERT_TRUE(s.m.app.Tap("Canvas/Url"));
  s.m.app.RunFor(0.9f);
  EXPECT_TRUE(s.m.app.system().openedUrls.empty());
  s.m.app.RunFor(0.15f);
  ASSERT_EQ(s.m.app.system().openedUrls.size(), 1u);
  EXPECT_EQ(s.m.app.system().openedUrls[0], "https://example.org/app");
}

TEST(SceneLoader, EmptyNamesAndUnknownScenesAreLoggedAndLeaveThePlayerThere) {
  engine::testing::TestApp app;
  engine::LogCapture log;
  app.runtime().scenes().Register("Here", [](engine::Runtime&, engine::SceneObject& root) {
    root.AddChild("Unknown").AddComponent<Jumbla::JumblaLoadLevel>().levelName = "NoSuchScene";
    // Both names stay unset here, so each action on this component should end in its own warning.
    root.AddChild("Empty").AddComponent<Jumbla::JumblaLoadLevel>();
  });
  ASSERT_TRUE(app.runtime().LoadSceneNow("Here"));
  app.Frame();
  app.Find("Unknown")->GetComponent<Jumbla::JumblaLoadLevel>()->LoadLevel();
  auto* empty = app.Find("Empty")->GetComponent<Jumbla::JumblaLoadLevel>();
  empty->LoadLevel();
  empty->LoadURL();
  app.RunFor(1.1f);
  EXPECT_EQ(app.runtime().activeSceneName(), "Here");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No scene named 'NoSuchScene'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[JumblaLoadLevel] No scene name set on 'Empty'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[JumblaLoadLevel] No web address set on 'Empty'"));
  EXPECT_TRUE(app.system().openedUrls.empty());
}

TEST(SceneLoader, FindsItsSoundSourceByTagUnlessSet) {
  engine::testing::TestApp app;
  app.runtime().scenes().Register("Here", [](engine::Runtime&, engine::SceneObject& root) {
    AddSoundObject(root);
    root.AddChild("ByTag").AddComponent<Jumbla::JumblaLoadLevel>();
    // The tag is cleared before the first frame, so no lookup takes place and the source stays
    // null even though a sound object exists in the scene.
    root.AddChild("NoTag").AddComponent<Jumbla::JumblaLoadLevel>().soundSourceTag = "";
  });
  ASSERT_TRUE(app.runtime().LoadSceneNow("Here"));
  app.Frame();
  EXPECT_EQ(app.Find("ByTag")->GetComponent<Jumbla::JumblaLoadLevel>()->soundSource.get(), app.Find("Sound"));
  EXPECT_EQ(app.Find("NoTag")->GetComponent<Jumbla::JumblaLoadLevel>()->soundSource.get(), nullptr);
}

TEST(SceneLoader, StartMenuRateButtonOpensTheStorePageSetting) {
  testing::MenuApp m;
  m.Open(kStartMenuScene);
  // The expected address comes from the content settings, so the test holds when the configured
  // page changes.
  const std::string url = engine::AppSettings::Load(m.rt().resources()).GetString("store_rate_url");
  ASSERT_FALSE(url.empty()) << "content/settings names the app's store page";
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/Settings/ButtonRate"));
  m.app.RunFor(1.1f);
  ASSERT_EQ(m.app.system().openedUrls.size(), 1u);
  EXPECT_EQ(m.app.system().openedUrls[0], url);
  EXPECT_EQ(m.rt().activeSceneName(), kStartMenuScene);
}

TEST(SceneLoader, WithoutAStorePageSettingTheRateButtonOpensNothing) {
  engine::HeadlessOptions options;
  // A content directory without the store page setting.
  options.contentDir = IDIOM_TEST_DATA_DIR "/testdata/empty_content";
  testing::MenuApp m(options);
  // Has to exist before the scene opens, because the start menu's own warning is expected before
  // the button is pressed.
  engine::LogCapture log;
  m.Open(kStartMenuScene);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[StartMenu] No store page address (store_rate_url)"));
  ASSERT_TRUE(m.app.Tap("Canvas/SafeArea/Settings/ButtonRate"));
  m.app.RunFor(1.1f);
  EXPECT_TRUE(m.app.system().openedUrls.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[JumblaLoadLevel] No web address set on 'ButtonRate'"));
}

}  // namespace
}  // namespace Menus
