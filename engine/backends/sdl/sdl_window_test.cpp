// The window loop on SDL's off-screen video driver (no display needed), and the check that
// tells a caller there is no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_test_support.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

using engine::sdl::test_support::ScopedEnv;

TEST(Window, NoDisplayIsReportedWithAReason) {
  ScopedEnv a("DISPLAY", nullptr), b("WAYLAND_DISPLAY", nullptr), c("SDL_VIDEODRIVER", nullptr);
  std::string why;
  EXPECT_FALSE(sdl::DisplayAvailable(&why));
  EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;
}

TEST(Window, RunsFramesOffscreenWithTheAskedSizeAndSafeArea) {
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  std::string why;
  if (!sdl::DisplayAvailable(&why)) GTEST_SKIP() << "no off-screen video driver: " << why;
  engine::testing::TestApp app;
  app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) {
    auto& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    canvas.AddChild("Title").AddComponent<Label>().SetText("恭喜過關");
  });
  app.runtime().LoadSceneNow("S");
  sdl::WindowOptions options;
  options.width = 360;
  options.height = 640;
  options.safeArea = RectF{0, 40, 360, 560};
  int frames = 0;
  const int code = sdl::RunWindow(app.runtime(), options, [&] { return ++frames <= 3; });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(app.runtime().time().frameCount, 3);
  EXPECT_EQ(app.runtime().screen().width, 360);
  EXPECT_EQ(app.runtime().screen().height, 640);
  EXPECT_EQ(app.runtime().screen().safeArea, (RectF{0, 40, 360, 560}));
  EXPECT_NEAR(app.runtime().screen().CanvasScale(), 1.f / 3, 1e-4f) << "the canvas follows the window";
}

TEST(Window, StopsWhenTheRuntimeAsksToQuit) {
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  if (!sdl::DisplayAvailable()) GTEST_SKIP() << "no off-screen video driver";
  engine::testing::TestApp app;
  sdl::WindowOptions options;
  options.width = 90;
  options.height = 160;
  int frames = 0;
  sdl::RunWindow(app.runtime(), options, [&] {
    if (++frames == 2) app.runtime().RequestQuit();
    return true;
  });
  EXPECT_EQ(app.runtime().time().frameCount, 2);
}
