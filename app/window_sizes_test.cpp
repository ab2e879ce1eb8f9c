// Every scene in windows from a small phone to a wide desktop: the portrait canvas is shown
// whole, centred, and nothing is drawn outside it (hidden screens parked beside the canvas and
// the parts of a landscape layout stay out of the bars).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/scene_catalog.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "games/crossword/framework/progress_ring.h"
#include "games/timed/timed_game_controller.h"

namespace arcade {
namespace {

bool IsBar(const engine::Color& c) {
  const engine::Color b = engine::sdl::kLetterboxColor;
  auto near = [](float x, float y) { return x > y - 0.01f && x < y + 0.01f; };
  return near(c.r, b.r) && near(c.g, b.g) && near(c.b, b.b);
}

TEST(WindowSizes, EverySceneShowsThePortraitCanvasWholeAndNothingBesideIt) {
  const std::pair<int, int> sizes[] = {{360, 640}, {600, 1000}, {1100, 900}, {1920, 1080}, {2560, 1440}};
  for (auto [w, h] : sizes) {
    const engine::RectF view = engine::sdl::PortraitViewport(w, h);
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Portrait, centred, as large as the window allows.
    EXPECT_LE(view.width * 16, view.height * 9 + 16) << "the canvas is portrait";
    EXPECT_NEAR(view.x + view.width / 2, w / 2.f, 1.f) << "centred";
    EXPECT_TRUE(view.height == static_cast<float>(h) || view.width == static_cast<float>(w));
    EXPECT_GE(view.x, 0);
    EXPECT_LE(view.xMax(), static_cast<float>(w));

    engine::HeadlessOptions options;
    options.screenWidth = static_cast<int>(view.width);
    options.screenHeight = static_cast<int>(view.height);
    engine::testing::TestApp app(options);
    RegisterAllScenes(app.runtime());
    std::vector<std::string> scenes = app.runtime().scenes().Names();
    ASSERT_GT(scenes.size(), 3u);
    for (const std::string& scene : scenes) {
      ASSERT_TRUE(app.runtime().LoadSceneNow(scene)) << scene;
      app.Frame();
      app.Frame();
      engine::sdl::SurfacePtr frame = engine::sdl::RenderWindowFrame(app.runtime(), w, h);
      ASSERT_TRUE(frame) << scene;
      int outside = 0, drawnOutside = 0, inked = 0;
      for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 5) {
          const engine::Color c = engine::sdl::PixelAt(*frame, x, y);
          const bool in = view.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
          if (!in) {
            ++outside;
            if (!IsBar(c)) ++drawnOutside;
          } else if (c.r + c.g + c.b > 0.05f) {
            ++inked;
          }
        }
      EXPECT_EQ(drawnOutside, 0) << scene << ": drawn beside the canvas (" << outside << " samples outside)";
      EXPECT_GT(inked, 0) << scene << ": the canvas shows";
    }
  }
}

}  // namespace
}  // namespace arcade

namespace arcade {
namespace {

// With no banner showing, the band kept for one at the bottom of the crossword's screens is
// drawn in the screen's own colours, not as a grey strip.
TEST(WindowSizes, TheBannerBandWithoutABannerShowsTheScreensOwnColour) {
  engine::HeadlessOptions options;
  options.screenWidth = 540;
  options.screenHeight = 960;
  engine::testing::TestApp app(options);
  RegisterAllScenes(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Main"));
  app.Frame();
  app.Frame();
  engine::sdl::SurfacePtr frame = engine::sdl::RenderWindowFrame(app.runtime(), 540, 960);
  ASSERT_TRUE(frame);
  const engine::Color paper = engine::sdl::PixelAt(*frame, 4, 480);  // the screen's plain edge
  for (int y = 960 - 60; y < 960; y += 10) {
    const engine::Color band = engine::sdl::PixelAt(*frame, 4, y);
    EXPECT_NEAR(band.r, paper.r, 0.01f) << "y " << y;
    EXPECT_NEAR(band.g, paper.g, 0.01f) << "y " << y;
    EXPECT_NEAR(band.b, paper.b, 0.01f) << "y " << y;
  }
}

}  // namespace
}  // namespace arcade

namespace arcade {
namespace {

// The countdown's digits stay readable when the bar has shrunk past them: over the pale track
// they are dark (over the bar they stay white).
TEST(WindowSizes, TheCountdownDigitsStayReadableOverThePaleTrack) {
  engine::HeadlessOptions options;
  options.screenWidth = 540;
  options.screenHeight = 960;
  engine::testing::TestApp app(options);
  RegisterAllScenes(app.runtime());
  app.runtime().SetRandomSeed(1);
  ASSERT_TRUE(app.runtime().LoadSceneNow("Tebo_GameCY"));
  app.Frame();
  ASSERT_TRUE(app.Tap("StartCanvas/ButtonStart"));
  app.RunFor(0.5f);
  auto* timer = app.Find("Canvas/SafeArea/TimerIcon");
  ASSERT_TRUE(timer);
  auto* c = app.runtime().FindComponent<TimedGame::TimedGameController>(true);
  ASSERT_TRUE(c);
  c->timeLeft = c->time * 0.15f;  // the bar ends well left of the digits
  app.Frame();
  engine::sdl::SurfacePtr frame = engine::sdl::RenderWindowFrame(app.runtime(), 540, 960);
  ASSERT_TRUE(frame);
  const engine::RectF r = timer->rect().ScreenRect();
  int dark = 0;
  for (int y = static_cast<int>(r.y + r.height * 0.25f); y < static_cast<int>(r.y + r.height * 0.75f); ++y)
    for (int x = static_cast<int>(r.x + r.width * 0.35f); x < static_cast<int>(r.x + r.width * 0.65f); ++x) {
      const engine::Color p = engine::sdl::PixelAt(*frame, x, 960 - 1 - y);
      if (0.3f * p.r + 0.59f * p.g + 0.11f * p.b < 0.35f) ++dark;
    }
  EXPECT_GT(dark, 20) << "dark digits over the pale track";
}

}  // namespace
}  // namespace arcade

namespace arcade {
namespace {

// The main screen's progress ring: along a ray through the filled part the arc covers exactly the
// band the track shows along a ray through the empty part, neither wider nor leaving a fringe.
TEST(WindowSizes, TheProgressRingsArcLiesOnItsTrack) {
  engine::HeadlessOptions options;
  options.screenWidth = 1080;
  options.screenHeight = 1920;
  engine::testing::TestApp app(options);
  RegisterAllScenes(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow("Main"));
  app.Frame();
  engine::SceneObject* ring = app.Find("Canvas/Screens/Screen_main/screen_content/ProgressRing");
  ASSERT_TRUE(ring);
  ring->GetComponent<CrosswordGame::ProgressRing>()->SetProgress(0.75f);  // empty from 9 to 12 o'clock
  app.Frame();
  app.Frame();
  engine::sdl::SurfacePtr frame = engine::sdl::RenderWindowFrame(app.runtime(), 1080, 1920);
  ASSERT_TRUE(frame);
  const engine::RectF box = ring->rect().ScreenRect();
  const engine::Vec2 centre = box.center();
  const float flipY = static_cast<float>(1920);  // screen rectangles count up from the bottom
  // The radii along a ray where a pixel is closer to `colour` than to the paper around the ring.
  auto extent = [&](engine::Vec2 direction, engine::Color colour) {
    const engine::Color paper = engine::Color::Hex(0xFBF4E4);
    float first = -1, last = -1;
    for (float r = box.width * 0.3f; r < box.width * 0.6f; r += 0.5f) {  // outside the percent text
      const int x = static_cast<int>(centre.x + direction.x * r);
      const int y = static_cast<int>(flipY - (centre.y + direction.y * r));
      const engine::Color c = engine::sdl::PixelAt(*frame, x, y);
      auto distance = [&](engine::Color o) {
        return std::fabs(c.r - o.r) + std::fabs(c.g - o.g) + std::fabs(c.b - o.b);
      };
      if (distance(colour) < distance(paper)) {
        if (first < 0) first = r;
        last = r;
      }
    }
    return std::pair<float, float>{first, last};
  };
  const auto [arcIn, arcOut] = extent({1, 0}, engine::Color::Hex(0xB83A2E));                    // 3 o'clock: filled
  const auto [trackIn, trackOut] = extent({-0.7071f, 0.7071f}, engine::Color::Hex(0xF1E4C8));  // 10:30: empty
  ASSERT_GT(arcIn, 0.f);
  ASSERT_GT(trackIn, 0.f);
  EXPECT_NEAR(arcIn, trackIn, 2.f) << "inner edges";
  EXPECT_NEAR(arcOut, trackOut, 2.f) << "outer edges";
}

}  // namespace
}  // namespace arcade
