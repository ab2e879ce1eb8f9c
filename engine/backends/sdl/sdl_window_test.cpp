// The window loop on SDL's off-screen video driver (no display needed), and the check that
// tells a caller there is no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/test_app.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/backends/sdl/sdl_test_support.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

using engine::sdl::test_support::ScopedEnv;

// With all three variables unset, DisplayAvailable returns before it touches SDL, so the test
// gives the same answer on a machine that has a screen. Leaving any one of them set to something
// non-empty would let it go on to start SDL video. The ScopedEnv objects put the old values back
// when the test ends.
TEST(Window, NoDisplayIsReportedWithAReason) {
  ScopedEnv a("DISPLAY", nullptr), b("WAYLAND_DISPLAY", nullptr), c("SDL_VIDEODRIVER", nullptr);
  std::string why;
  EXPECT_FALSE(sdl::DisplayAvailable(&why));
  EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;
}

TEST(Window, RunsFramesOffscreenWithTheAskedSizeAndSafeArea) {
  // Set before DisplayAvailable, which starts SDL video with whatever driver the environment
  // names, and kept until after RunWindow, which starts it again.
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
  // A 360 x 640 window is exactly 9:16 (360 * 16 = 640 * 9), so the portrait viewport is the whole
  // window at x = 0. The area is then neither shifted nor cut (40 + 560 = 600, within 640) and
  // must come back unchanged.
  options.safeArea = RectF{0, 40, 360, 560};
  int frames = 0;
  // The hook runs before each step and ends the loop by returning false: calls 1 to 3 each let a
  // frame run, and call 4 stops the loop before its step. Hence 4 calls but 3 frames.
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
    // The loop looks at the quit request only at the top of a turn, so the frame whose hook asks
    // to quit is still stepped: two frames, and no third call of the hook.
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
    // At the canvas scale of 1/3 that a 360 x 640 window gives, 300 units are 100 pixels: the key
    // covers about 130 to 230 across and 270 to 370 down, so (180, 320) hits its centre and (10,
    // 10) misses it.
    key.rect().Place({0.5f, 0.5f}, {0, 0}, {300, 300});
    key.AddComponent<Image>();
    key.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
  });
  app.runtime().LoadSceneNow("S");
  sdl::WindowOptions options;
  options.width = 360;
  options.height = 640;
  // Events pushed from the hook are polled later in the same turn of the loop, before its step, so
  // a press and its release reach the input together.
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
  // Finger positions are fractions of the window, not pixels: 0.5, 0.5 is the centre, on the key.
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
    // Taken before this turn's events are handled, so a click pushed in one call shows in the
    // count of the next.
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
  // Call 1's click shows at call 2 (1), the double click at call 3 (3), the touch at call 4 (4);
  // the click beside the key adds nothing. Seven entries, as the seventh call returns false.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 3, 4, 4, 4}));
}

// What the window shows is the frame as drawn from scratch, while a screen-wide dim fades in over
// a panel and a line of text moves: the kept canvas, blended into directly and copied to the
// window only where it changed, leaves nothing stale or half drawn.
TEST(Window, ShowsEachFrameAsDrawnFromScratchWhileADimFadesIn) {
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  if (!sdl::DisplayAvailable()) GTEST_SKIP() << "no off-screen video driver";
  // Without the font the window would measure text by estimate, and the reference below, which
  // needs the font set, could not match it.
  if (!sdl::FontSet::Shared()) GTEST_SKIP() << "no Traditional Chinese font on this machine";
  engine::testing::TestApp app;
  Image* dim = nullptr;
  Label* line = nullptr;
  app.runtime().scenes().Register("S", [&](Runtime&, SceneObject& root) {
    auto& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    auto& paper = canvas.AddChild("Paper");
    paper.rect().Stretch();
    paper.AddComponent<Image>().color = {0.9f, 0.85f, 0.7f, 1};
    auto& panel = canvas.AddChild("Panel");
    panel.rect().Place({0.5f, 0.5f}, {0, 0}, {700, 500});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.color = {0.2f, 0.4f, 0.8f, 1};
    panelImage.cornerRadius = 40;
    auto& text = canvas.AddChild("Line");
    text.rect().Place({0.5f, 0.8f}, {0, 0}, {800, 120});
    line = &text.AddComponent<Label>();
    line->SetText("恭喜過關");
    auto& shade = canvas.AddChild("Dim");
    shade.rect().Stretch();
    dim = &shade.AddComponent<Image>();
    dim->color = {0, 0, 0, 0};
  });
  app.runtime().LoadSceneNow("S");
  sdl::WindowOptions options;
  options.width = 360;
  options.height = 640;
  int frame = 0;
  std::vector<std::string> faults;
  sdl::RunWindow(app.runtime(), options, [&] {
    // The hook runs before the step, so the window still holds the frame presented in the turn
    // before. The scene is changed only after the comparison, so the list built here describes
    // that same frame.
    if (frame >= 2) {
      // The off-screen driver may report no mouse focus; then the first id that names a window is
      // taken.
      SDL_Window* window = SDL_GetWindowFromID(SDL_GetWindowID(SDL_GetMouseFocus()));
      for (Uint32 id = 1; !window && id < 64; ++id) window = SDL_GetWindowFromID(id);
      // Off-screen video makes RunWindow use the software renderer, which draws into this surface,
      // so its pixels can be read directly. The window owns it; it must not be freed here.
      SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
      // The reference: the whole list drawn without caches into a surface of the same format.
      sdl::SurfacePtr b(SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, sdl::kCanvasFormat));
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(b.get());
      {
        // Measured as the window measures the lines it draws.
        sdl::TtfTextMeasurer measurer(sdl::FontSet::Shared());
        DrawListBuilder builder(measurer);
        DrawList list;
        builder.Build(app.runtime(), list);
        // The inner block ends the drawer before its renderer is destroyed, since its textures
        // belong to that renderer.
        sdl::DrawListRenderer drawer(renderer, sdl::FontSet::Shared());
        drawer.SetShapeCaching(false);
        sdl::DrawInViewport(renderer, drawer, list, sdl::PortraitViewport(360, 640));
      }
      SDL_DestroyRenderer(renderer);
      if (!shown) {
        faults.push_back("no window surface");
        return false;
      }
      // Pixels reads 32 bits a pixel, so the window's surface is first brought to the reference's
      // format.
      sdl::SurfacePtr a(SDL_ConvertSurfaceFormat(shown, sdl::kCanvasFormat, 0));
      size_t first = 0;
      const int differing = sdl::test_support::DifferingPixels(sdl::test_support::Pixels(*a),
                                                               sdl::test_support::Pixels(*b), 3, &first);
      // Up to 20 of the 230400 pixels may be off by more than 3 in a channel. The index turns into
      // a column and row by the width: 1000 is 280,2.
      if (differing > 20)
        faults.push_back("frame " + std::to_string(frame) + ": " + std::to_string(differing) + " pixels differ, first at " +
                         std::to_string(first % 360) + "," + std::to_string(first / 360));
    }
    ++frame;
    // The alpha climbs by 0.1 a call and stays at 0.6 from the sixth call on. The text starts to
    // move at the fourth, so both change together for three calls, then the text moves alone under
    // a steady dim.
    dim->color.a = std::min(0.6f, 0.1f * static_cast<float>(frame));
    if (frame >= 4) line->object().rect().anchoredPosition.y -= 7;
    return frame <= 10;
  });
  EXPECT_EQ(faults, std::vector<std::string>{});
}
