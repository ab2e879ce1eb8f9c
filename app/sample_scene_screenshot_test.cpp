// A tap in the sample scene changes what the screenshot shows: the counter's pixels change,
// the rest of the frame does not.
#include <gtest/gtest.h>

#ifdef IDIOM_HAVE_SDL
#include <SDL_image.h>

#include <filesystem>
#include <unistd.h>

#include "app/sample_scene.h"
#include "engine/testing/test_app.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace arcade {
namespace {
namespace fs = std::filesystem;

// Counts differing pixels of two same-sized PNGs inside a screen rectangle (origin bottom-left).
int DifferingPixels(const fs::path& a, const fs::path& b, engine::RectF area, bool inside) {
  SDL_Surface* sa = IMG_Load(a.c_str());
  SDL_Surface* sb = IMG_Load(b.c_str());
  // The -1 fails both expectations of the test below, since it is neither above 100 nor equal to
  // 0, so a picture that could not be read never passes for an unchanged frame.
  if (!sa || !sb) return -1;
  // Both pictures get the same 32-bit layout, so one uint32_t comparison covers all four channels
  // whatever format the PNG loaded as.
  SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
  int count = 0;
  for (int y = 0; y < ca->h; ++y)
    for (int x = 0; x < ca->w; ++x) {
      // Surface rows run from the top down while the rectangle counts from the bottom, so y is
      // flipped: in a frame 100 pixels high, row 0 is tested as 99.
      bool in = area.Contains({static_cast<float>(x), static_cast<float>(ca->h - 1 - y)});
      if (in != inside) continue;
      // The pitch is the row length in bytes and may include padding, so rows are stepped by pitch
      // / 4 pixels, not by the width.
      auto* pa = static_cast<const uint32_t*>(ca->pixels) + y * (ca->pitch / 4) + x;
      auto* pb = static_cast<const uint32_t*>(cb->pixels) + y * (cb->pitch / 4) + x;
      if (*pa != *pb) ++count;
    }
  SDL_FreeSurface(ca);
  SDL_FreeSurface(cb);
  SDL_FreeSurface(sa);
  SDL_FreeSurface(sb);
  return count;
}

TEST(SampleSceneScreenshot, ATapChangesTheCounterAndNothingElseOfTheFrame) {
  // The process id keeps test runs going on at the same time out of each other's pictures.
  fs::path dir = fs::temp_directory_path() / ("sample-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::testing::TestApp app;
  RegisterSampleScene(app.runtime());
  ASSERT_TRUE(app.runtime().LoadSceneNow(kSampleSceneName));
  app.Frames(2);
  ASSERT_TRUE(engine::sdl::SaveScreenshot(app.runtime(), dir / "before.png"));
  ASSERT_TRUE(app.Tap("Canvas/TapButton"));
  app.Frames(2);
  ASSERT_TRUE(engine::sdl::SaveScreenshot(app.runtime(), dir / "after.png"));
  engine::RectF counter = app.Find("Canvas/Counter")->rect().ScreenRect();
  EXPECT_GT(DifferingPixels(dir / "before.png", dir / "after.png", counter, true), 100);
  EXPECT_EQ(DifferingPixels(dir / "before.png", dir / "after.png", counter, false), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace arcade
#endif
