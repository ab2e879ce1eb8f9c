// The framework's demo scene played through: next page, back key, settings popup and its
// switches, the spawner's pieces.
#include "games/tavolin/demo/framework_demo_scene.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/label.h"
#include "engine/testing/test_app.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/screen/screen_manager.h"
#include "games/tavolin/sound/sound_manager.h"

namespace Tavolin::Demo {
namespace {

// The steps form one session: each starts from the screen and popup state left by the one before,
// so reordering or dropping a step changes what later checks see.
TEST(FrameworkDemoScene, ScreensPopupSwitchesAndPiecesWorkTogether) {
  engine::testing::TestApp app;
  app.runtime().SetRandomSeed(7);
  RegisterFrameworkDemoScene(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow(kSceneName));
  app.RunFor(1);
  ScreenManager* screens = ScreenManager::Instance(app.runtime());
  ASSERT_NE(screens, nullptr);
  EXPECT_EQ(screens->CurrentScreenId(), "home");
  EXPECT_GT(app.Find("Canvas/HomeScreen/Drift")->ChildCount(), 1u);  // pieces beside the template

  app.Tap("Canvas/HomeScreen/NextButton");
  app.RunFor(0.6f);
  EXPECT_EQ(screens->CurrentScreenId(), "second");
  app.Tap("Canvas/SecondScreen/PulseButton");
  app.Key(engine::Key::Escape);
  app.RunFor(0.6f);
  EXPECT_EQ(screens->CurrentScreenId(), "home");

  app.Tap("Canvas/HomeScreen/SettingsButton");
  // Half a second outlasts a popup's default 0.25 s animation, which gives the box time to finish
  // growing before anything in it is tapped.
  app.RunFor(0.5f);
  PopupManager* popups = PopupManager::Instance(app.runtime());
  ASSERT_EQ(popups->activePopups().size(), 1u);
  SoundManager* sounds = SoundManager::Instance(app.runtime());
  // Checked before the tap as well, so the check after it shows a change and not a switch that
  // started off.
  EXPECT_TRUE(sounds->IsMusicOn());
  app.Tap("Canvas/SettingsPopup/Box/MusicRow/Track");  // the middle is not the right side: off
  EXPECT_FALSE(sounds->IsMusicOn());
  app.Tap("Canvas/SettingsPopup/Box/CloseButton");
  // The popup leaves the active list as soon as Hide runs, but its object is deactivated only when
  // the fade-out ends, so the activeSelf check needs this wait.
  app.RunFor(0.5f);
  EXPECT_TRUE(popups->activePopups().empty());
  EXPECT_FALSE(app.Find("Canvas/SettingsPopup")->activeSelf());
  EXPECT_NE(app.Find("Canvas/Log")->GetComponent<engine::Label>()->TextUtf8().find("[Demo] 設定已關閉"), std::string::npos);
}

}  // namespace
}  // namespace Tavolin::Demo
