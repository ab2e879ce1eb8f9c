/*
 * Checks the top offset for several screen sizes and safe areas, the search for the enclosing
 * canvas, the case without one, and that real menu scenes make the adjustment when they start. The
 * first test calls AdjustScreen by hand on a small scene of its own, while the last relies on the
 * binding made by AddSafeArea.
 */
#include "games/menus/safe_area_script.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "games/menus/menu_test_support.h"

namespace Menus {
namespace {

// Screen size and safe area are in pixels, with y counted from the bottom, so y + height is the
// safe area's upper edge.
struct SafeCase {
  int width, height;
  engine::RectF safeArea;
  float expectedTop;  // offsetMax.y in reference units
};

TEST(SafeAreaScript, TopOffsetIsTheTopInsetOverTheCanvasScale) {
  // The third case, for example, gives 1920 - (60 + 1780) = 80 px at scale 1, and the last 3840 -
  // 3720 = 120 px, halved by scale 2 to 60.
  const SafeCase cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}, 0},
      {1080, 1920, {0, 0, 1080, 1840}, -80},      // 80 px status bar, scale 1
      {1080, 1920, {0, 60, 1080, 1780}, -80},     // a bottom inset changes nothing at the top
      {540, 960, {0, 0, 540, 920}, -80},          // 40 px at scale 0.5
      {2160, 3840, {0, 0, 2160, 3720}, -60},      // 120 px at scale 2
  };
  for (const SafeCase& c : cases) {
    engine::HeadlessOptions options;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    engine::testing::TestApp app(options);
    app.runtime().screen().safeArea = c.safeArea;
    app.runtime().scenes().Register("Safe", [](engine::Runtime&, engine::SceneObject& root) {
      engine::SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      engine::SceneObject& panel = canvas.AddChild("Panel");
      // The right margin of 30 gives offsetMax.x = -30, a value that would visibly change if the
      // adjustment overwrote the horizontal part.
      panel.rect().Stretch(10, 0, 30, 0);
      panel.AddComponent<SafeAreaScript>();
    });
    ASSERT_TRUE(app.runtime().LoadSceneNow("Safe"));
    app.Frame();
    engine::SceneObject* panel = app.Find("Canvas/Panel");
    EXPECT_FLOAT_EQ(panel->rect().offsetMax().y, 0) << "nothing happens by itself";
    panel->GetComponent<SafeAreaScript>()->AdjustScreen();
    EXPECT_NEAR(panel->rect().offsetMax().y, c.expectedTop, 1e-3) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(panel->rect().offsetMax().x, -30) << "the horizontal part is kept";
  }
}

TEST(SafeAreaScript, GetCanvasSafeFindsTheNearestCanvasUpward) {
  engine::testing::TestApp app;
  engine::SceneObject& outer = app.runtime().CreateObject("Outer");
  auto& outerCanvas = outer.AddComponent<engine::Canvas>();
  engine::SceneObject& inner = outer.AddChild("Inner");
  auto& innerCanvas = inner.AddComponent<engine::Canvas>();
  // This is the object "Deeper", two levels below the inner canvas, so the walk has to pass
  // objects without a canvas and then stop before the outer one.
  engine::SceneObject& leaf = inner.AddChild("Leaf").AddChild("Deeper");
  EXPECT_EQ(SafeAreaScript::GetCanvasSafe(leaf), &innerCanvas);
  EXPECT_EQ(SafeAreaScript::GetCanvasSafe(outer), &outerCanvas);
  EXPECT_EQ(SafeAreaScript::GetCanvasSafe(app.runtime().CreateObject("Loose")), nullptr);
}

TEST(SafeAreaScript, OutsideACanvasLogsAndLeavesTheLayout) {
  engine::testing::TestApp app;
  // Reserves a strip at the top, so that an adjustment made in spite of the missing canvas would
  // show in the offset.
  app.runtime().screen().safeArea = {0, 0, 1080, 1800};
  engine::SceneObject& loose = app.runtime().CreateObject("Loose");
  auto& script = loose.AddComponent<SafeAreaScript>();
  engine::LogCapture log;
  script.AdjustScreen();
  EXPECT_FLOAT_EQ(loose.rect().offsetMax().y, 50);  // the default 100x100 rectangle's half height
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[SafeAreaScript] 'Loose' is not inside a canvas"));
}

TEST(SafeAreaScript, MenuScenesAdjustAtStart) {
  testing::MenuApp m;
  // Set before any scene opens, because the menus adjust once, at their start. The value stays on
  // the screen object for all three scenes.
  m.rt().screen().safeArea = {0, 0, 1080, 1830};
  for (const char* scene : {kStartMenuScene, "Tebo_MenuCY", "Tebo_MenuTextTextD"}) {
    m.Open(scene);
    EXPECT_FLOAT_EQ(m.app.Find("Canvas/SafeArea")->rect().offsetMax().y, -90) << scene;
  }
}

}  // namespace
}  // namespace Menus
