// The drawing caches and partial redraws change nothing a player sees: in every scene of the
// program, played for a few frames with a label moving, the whole screen moving and then coming
// back (shapes and scaled pictures come from the caches, small changes redraw only their areas),
// the kept frame equals the frame drawn from scratch within a small tolerance.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <string>
#include <vector>

#include "app/scene_catalog.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/game/selectable_words.h"
#include "games/tilefind/grid/grid_handler.h"
#include "games/tilefind/scene/tilefind_scene.h"

namespace arcade {
namespace {

constexpr int kW = 1080, kH = 1920;

// Draws every frame the way the window does: into a kept target, only what changed.
struct KeptFrame {
  engine::sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, engine::sdl::kCanvasFormat)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  engine::DrawList list;
  std::unique_ptr<engine::DrawListBuilder> builder;
  std::unique_ptr<engine::sdl::DrawListRenderer> drawer;
  engine::sdl::FramePainter painter;
  explicit KeptFrame(engine::Runtime& runtime) {
    builder = std::make_unique<engine::DrawListBuilder>(runtime.textMeasurer());
    drawer = std::make_unique<engine::sdl::DrawListRenderer>(renderer, engine::sdl::FontSet::Shared());
    drawer->DrawsInto(surface.get());
    runtime.SetDrawHook([this, &runtime] {
      builder->Build(runtime, list);
      const auto areas = painter.AreasToDraw(list, kW, kH, true);
      if (!areas.empty()) painter.Paint(renderer, *drawer, list, kH, areas, engine::Color::Black());
    });
  }
  ~KeptFrame() {
    drawer.reset();
    SDL_DestroyRenderer(renderer);
  }
};

engine::SceneObject* FirstShownLabel(engine::Runtime& runtime) {
  const engine::RectF screen{0, 0, static_cast<float>(kW), static_cast<float>(kH)};
  for (engine::Label* label : runtime.FindComponents<engine::Label>()) {
    if (!label->IsLive() || label->text.empty()) continue;
    const engine::RectF r = label->object().rect().ScreenRect().Intersect(screen);
    if (r.width > 0 && r.height > 0) return &label->object();
  }
  return nullptr;
}

void ShiftEverything(engine::Runtime& runtime, float dy) {
  for (engine::SceneObject* canvas : engine::CanvasesInDrawOrder(runtime))
    for (size_t c = 0; c < canvas->ChildCount(); ++c) canvas->Child(c)->rect().anchoredPosition.y += dy;
}

struct Difference {
  double differing = 0;  // share of pixels off by more than a tenth in some channel
  double slightly = 0;   // share of pixels off by more than rounding (2 of 255) in some channel
  double blending = 0;   // share off by more than two blends' rounding (3 of 255)
  double mean = 0;       // mean difference per channel, 0..255
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
  long off = 0, slightly = 0, blending = 0;
  double sum = 0;
  for (int y = 0; y < a.h; ++y) {
    const auto* pa = static_cast<const Uint8*>(a.pixels) + static_cast<ptrdiff_t>(y) * a.pitch;
    const auto* pb = static_cast<const Uint8*>(b.pixels) + static_cast<ptrdiff_t>(y) * b.pitch;
    for (int x = 0; x < a.w * 4; x += 4) {
      int most = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int{pa[x + c]} - int{pb[x + c]});
        most = std::max(most, d);
        sum += d;
      }
      if (most > 26) ++off;
      if (most > 2) ++slightly;
      if (most > 3) ++blending;
    }
  }
  const double pixels = static_cast<double>(a.w) * a.h;
  return {off / pixels, slightly / pixels, blending / pixels, sum / (pixels * 3)};
}

TEST(CachedDrawing, EverySceneKeptFrameEqualsTheFrameDrawnFromScratch) {
  if (!engine::sdl::FontSet::Shared()) GTEST_SKIP() << "no Traditional Chinese font on this machine";
  engine::HeadlessOptions options;
  options.screenWidth = kW;
  options.screenHeight = kH;
  engine::testing::TestApp app(options);
  engine::Runtime& runtime = app.runtime();
  RegisterAllScenes(runtime);
  const std::vector<std::string> scenes = runtime.scenes().Names();
  ASSERT_GT(scenes.size(), 3u);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(runtime.LoadSceneNow(scene));
    KeptFrame kept(runtime);
    app.Frame();
    app.Frame();
    if (auto* c = runtime.FindComponent<CrosswordGame::CrosswordController>(); c && !c->sectionInfos.empty()) {
      c->SetActiveCrossword(c->ParseCrosswordFile(c->sectionInfos[0], 0));
      for (int i = 0; i < 30; ++i) app.Frame();
    }
    engine::SceneObject* moving = FirstShownLabel(runtime);
    for (int i = 0; i < 3; ++i) {
      if (moving) moving->rect().anchoredPosition.x += 5;
      app.Frame();
    }
    for (float dy : {7.f, 7.f, -7.f, -7.f, 7.f, -7.f}) {
      ShiftEverything(runtime, dy);
      app.Frame();
    }
    if (moving) moving->rect().anchoredPosition.x -= 15;
    app.Frame();
    app.Frame();
    EXPECT_GT(kept.painter.unchangedFrames() + kept.painter.partialFrames(), 0u);

    engine::sdl::SurfacePtr scratch = engine::sdl::RenderOffscreen(runtime);
    ASSERT_TRUE(scratch);
    // The kept canvas is in the window's format; the screenshot in RGBA32.
    engine::sdl::SurfacePtr keptRgba(SDL_ConvertSurfaceFormat(kept.surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(keptRgba);
    const Difference d = Compare(*keptRgba, *scratch);
    // A few edge pixels at most (a label's trail left behind would be hundreds); blending a
    // colour by copying may round a channel by one.
    EXPECT_LE(d.differing, 2e-5) << "mean difference " << d.mean;
    EXPECT_LE(d.slightly, 2e-4) << "mean difference " << d.mean;
    runtime.SetDrawHook({});
  }
}

// Beside the kept frame, the same list drawn whole from scratch every frame (no shape or
// picture caches): mid-animation the two must still agree, whatever the caches hold.
struct KeptAndScratchFrames {
  KeptFrame kept;
  engine::sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, engine::sdl::kCanvasFormat)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  std::unique_ptr<engine::sdl::DrawListRenderer> drawer;
  explicit KeptAndScratchFrames(engine::Runtime& runtime) : kept(runtime) {
    drawer = std::make_unique<engine::sdl::DrawListRenderer>(renderer, engine::sdl::FontSet::Shared());
    drawer->SetShapeCaching(false);
    runtime.SetDrawHook([this, &runtime] {
      kept.builder->Build(runtime, kept.list);
      const auto areas = kept.painter.AreasToDraw(kept.list, kW, kH, true);
      if (!areas.empty()) kept.painter.Paint(kept.renderer, *kept.drawer, kept.list, kH, areas, engine::Color::Black());
      SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
      drawer->Draw(kept.list, kH);
    });
  }
  ~KeptAndScratchFrames() {
    drawer.reset();
    SDL_DestroyRenderer(renderer);
  }
  Difference Compare() const { return arcade::Compare(*kept.surface, *surface); }
  void HoldStill() {
    for (int i = 0; i < 2; ++i) {
      const auto areas = kept.painter.AreasToDraw(kept.list, kW, kH, true);
      if (!areas.empty()) kept.painter.Paint(kept.renderer, *kept.drawer, kept.list, kH, areas, engine::Color::Black());
    }
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
    drawer->Draw(kept.list, kH);
  }
};

engine::Vec2 TileCentre(engine::Runtime& runtime, std::array<int32_t, 2> cell) {
  auto* grid = runtime.FindComponent<Tavolin::Tilefind::GridHandler>();
  if (!grid || cell[0] >= static_cast<int32_t>(grid->grid().size())) return {};
  const auto& row = grid->grid()[static_cast<size_t>(cell[0])];
  if (cell[1] >= static_cast<int32_t>(row.size()) || !row[static_cast<size_t>(cell[1])].letterTile) return {};
  return row[static_cast<size_t>(cell[1])].letterTile->object().rect().ScreenRect().center();
}

// The word-grid game played through a level: found letters fly and shrink into the word list,
// tiles fade out and the ones above fall, the level-complete panel fades in. Fading shapes come
// from the caches in white drawn in their colour, shrinking letters are drawn scaled, moving
// tiles redraw only their areas: every few frames the kept frame equals the same frame drawn
// from scratch.
TEST(CachedDrawing, WordGridLevelPlayedThroughKeptFramesEqualFramesDrawnFromScratch) {
  if (!engine::sdl::FontSet::Shared()) GTEST_SKIP() << "no Traditional Chinese font on this machine";
  engine::HeadlessOptions options;
  options.screenWidth = kW;
  options.screenHeight = kH;
  engine::testing::TestApp app(options);
  engine::Runtime& runtime = app.runtime();
  Tavolin::MobileAdsSettings::Of(runtime).consentSetting = Tavolin::ConsentSetting::NotRequired;
  Tavolin::Tilefind::RegisterTilefindScene(runtime);
  ASSERT_TRUE(runtime.LoadSceneNow(Tavolin::Tilefind::kSceneName));
  app.Frames(2);
  KeptAndScratchFrames frames(runtime);
  ASSERT_TRUE(app.Tap("Canvas/MainScreen/SafeArea/PlayButton"));
  auto* controller = runtime.FindComponent<Tavolin::Tilefind::GameController>();
  ASSERT_NE(controller, nullptr);
  // The board is made on a worker thread.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!controller->BoardReady() && std::chrono::steady_clock::now() < until) {
    app.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(controller->BoardReady());
  app.RunFor(0.6f);
  int words = 0;
  // While tiles move they are copied from a copy of their shape drawn elsewhere, at the nearest
  // whole pixel: their edges may be a pixel off (a few hundred pixels on the screen), and a
  // wrong colour or a trail left behind is thousands. Once still, what was copied so is drawn
  // again exactly: the frames agree as closely as still frames do.
  // Still: the last frame's list drawn again twice, as a window draws frames that change
  // nothing (the background's dots drift all the time, so the game never holds still itself).
  auto check = [&](const char* when, bool still) {
    if (still) frames.HoldStill();
    const Difference d = frames.Compare();
    EXPECT_LE(d.differing, still ? 2e-5 : 1e-3) << when << ", mean difference " << d.mean;
    // A fading shape from the cache is blended by copying tiles of its colour, the one drawn
    // from scratch as triangles: over another translucent shape the two roundings may differ
    // by up to 3 of 255, never more.
    EXPECT_LE(d.blending, still ? 2e-4 : 2e-3) << when << ", mean difference " << d.mean;
    EXPECT_LE(d.mean, 0.5) << when;
  };
  while (!controller->ActiveLevelComplete() && !controller->SelectableWords().empty() && words < 12) {
    const auto& w = controller->SelectableWords().front();
    const engine::Vec2 from = TileCentre(runtime, Tavolin::Tilefind::CellOfLetter(w, 0));
    const engine::Vec2 to =
        TileCentre(runtime, Tavolin::Tilefind::CellOfLetter(w, static_cast<int32_t>(w.word.size()) - 1));
    engine::testing::PointerAt(app.input(), from, true);
    app.Frame();
    engine::testing::PointerAt(app.input(), to, true);
    app.Frame();
    engine::testing::PointerAt(app.input(), to, false);
    ++words;
    for (int i = 0; i < 60; ++i) {
      app.Frame();
      if (i % 3 == 1) check("after a word was found", false);
    }
    check("once the tiles stood still", true);
  }
  EXPECT_TRUE(controller->ActiveLevelComplete());
  for (int i = 0; i < 40; ++i) {
    app.Frame();
    if (i % 4 == 1) check("while the level-complete panel fades in", false);
  }
  check("with the level-complete panel in", true);
  EXPECT_GT(words, 1);
  EXPECT_GT(frames.kept.drawer->cachedShapes(), 0u);
  EXPECT_GT(frames.kept.painter.partialFrames(), 0u);
  runtime.SetDrawHook({});
}

}  // namespace
}  // namespace arcade
