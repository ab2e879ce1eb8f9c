/*
 * Plays the sample scene without looking at pixels: a TestApp supplies the runtime, the scene is
 * registered and loaded, taps go to objects by path, and label texts and active states are read
 * back. Each test makes its own app, so no count or panel state passes between tests.
 */
#include "app/sample_scene.h"

#include <gtest/gtest.h>

#include "app/scene_catalog.h"
#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"

namespace arcade {
namespace {

TEST(SampleScene, IsInTheCatalog) {
  engine::testing::TestApp app;
  RegisterAllScenes(app.runtime());
  EXPECT_NE(app.runtime().scenes().Find(kSampleSceneName), nullptr);
}

TEST(SampleScene, TapsCountAndThePanelButtonSwitchesThePanel) {
  engine::testing::TestApp app;
  RegisterSampleScene(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  app.Frame();
  EXPECT_EQ(app.LabelText("Canvas/Title"), "成語遊戲");
  EXPECT_EQ(app.LabelText("Canvas/Counter"), "0");
  EXPECT_EQ(app.ActiveInHierarchy("Canvas/Panel"), false);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.Tap("Canvas/TapButton"));
  EXPECT_EQ(app.LabelText("Canvas/Counter"), "3");

  ASSERT_TRUE(app.Tap("Canvas/PanelButton"));
  // The message is a child of the panel, so this shows that switching the panel on reaches what is
  // inside it.
  EXPECT_EQ(app.ActiveInHierarchy("Canvas/Panel/Message"), true);
  EXPECT_EQ(app.LabelText("Canvas/PanelButton/Label"), "隱藏面板");
  ASSERT_TRUE(app.Tap("Canvas/PanelButton"));
  EXPECT_EQ(app.ActiveInHierarchy("Canvas/Panel"), false);
  EXPECT_EQ(app.LabelText("Canvas/PanelButton/Label"), "顯示面板");
  EXPECT_EQ(app.LabelText("Canvas/Counter"), "3") << "the panel button does not count";
}

TEST(SampleScene, ReloadingStartsTheCountAgain) {
  engine::testing::TestApp app;
  RegisterSampleScene(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  app.Frame();
  app.Tap("Canvas/TapButton");
  ASSERT_TRUE(app.runtime().LoadSceneNow("Sample"));
  app.Frame();
  EXPECT_EQ(app.LabelText("Canvas/Counter"), "0");
  // A count of exactly 1 shows the reloaded button drives the new counter, and does so once per
  // tap.
  app.Tap("Canvas/TapButton");
  EXPECT_EQ(app.LabelText("Canvas/Counter"), "1");
}

}  // namespace
}  // namespace arcade
