// The window loop on SDL's off-screen video driver (no display needed), and the check that
// tells a caller there is no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/test_app.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_test_support.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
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

// Real SDL events through the window's event loop: a click whose press and release arrive
// between two frames, two such clicks in one frame, and a touch that begins and ends in one.
TEST(Window, QuickClicksAndTouchesThroughSdlEventsAreClicks) {
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  std::string why;
  if (!sdl::DisplayAvailable(&why)) GTEST_SKIP() << "no dummy video driver: " << why;
  engine::testing::TestApp app;
  int clicks = 0;
  app.runtime().scenes().Register("S", [&clicks](Runtime&, SceneObject& root) {
    auto& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    auto& key = canvas.AddChild("Key");
    key.rect().Place({0.5f, 0.5f}, {0, 0}, {300, 300});
    key.AddComponent<Image>();
    key.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
  });
  app.runtime().LoadSceneNow("S");
  sdl::WindowOptions options;
  options.width = 360;
  options.height = 640;
  auto push = [](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(SDL_GetMouseFocus());
    SDL_PushEvent(&e);
  };
  auto finger = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  std::vector<int> seen;
  int frame = 0;
  sdl::RunWindow(app.runtime(), options, [&] {
    seen.push_back(clicks);
    switch (frame++) {
      case 1:  // one click
        push(SDL_MOUSEBUTTONDOWN, 180, 320);
        push(SDL_MOUSEBUTTONUP, 180, 320);
        break;
      case 2:  // a double click
        for (int i = 0; i < 2; ++i) {
          push(SDL_MOUSEBUTTONDOWN, 180, 320);
          push(SDL_MOUSEBUTTONUP, 180, 320);
        }
        break;
      case 3:  // a short touch
        finger(SDL_FINGERDOWN, 0.5f, 0.5f);
        finger(SDL_FINGERUP, 0.5f, 0.5f);
        break;
      case 4:  // a click beside the key
        push(SDL_MOUSEBUTTONDOWN, 10, 10);
        push(SDL_MOUSEBUTTONUP, 10, 10);
        break;
      default: break;
    }
    return frame <= 6;
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 3, 4, 4, 4}));
}
