// A hidden overlay marked DrawAhead is made ready in frames with time to spare: the frame it
// appears in renders no text line and works out no shape, and draws what drawing from scratch
// draws. A large panel is worked out a strip at a time.
#include "engine/backends/sdl/sdl_draw_ahead.h"
#include "engine/backends/sdl/sdl_test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_ahead.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace engine::sdl {
namespace {

constexpr int kW = 1080, kH = 1920;

using test_support::Pixels;

// Pixels that differ by more than `tolerance` in a channel.
size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > tolerance) {
        ++n;
        break;
      }
  return n;
}

struct Target {
  Target() : surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, kCanvasFormat)) {}
  SurfacePtr surface;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ~Target() { SDL_DestroyRenderer(renderer); }
  void Clear() { SDL_FillRect(surface.get(), nullptr, 0xFF203040u); }
};

class DrawAheadTest : public ::testing::Test {
 protected:
  DrawAheadTest() : app_(Options()) {
    app_.runtime().scenes().Register("Ahead", [](Runtime&, SceneObject& root) {
      auto& canvas = root.AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.rect().Stretch();
      auto place = [](SceneObject& parent, const char* name, RectF r) -> SceneObject& {
        SceneObject& o = parent.AddChild(name);
        o.rect().Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
        return o;
      };
      place(canvas, "Board", {0, 0, 1080, 1920}).AddComponent<Image>().color = Color::Hex(0x80B0E0);
      SceneObject& overlay = place(canvas, "Overlay", {0, 0, 1080, 1920});
      overlay.AddComponent<Image>().color = Color(0, 0, 0, 0.6f);
      overlay.AddComponent<DrawAhead>();
      overlay.AddComponent<GroupFader>().alpha = 0;
      Image& panel = place(overlay, "Panel", {110.4f, 500.6f, 860.3f, 1040.2f}).AddComponent<Image>();
      panel.color = Color::Hex(0xFFF6E8);
      panel.cornerRadius = 56;
      Label& title = place(overlay, "Title", {160, 1300, 760, 130}).AddComponent<Label>();
      title.fontSize = 96;
      title.color = Color::Hex(0xD0603A);
      title.SetText("過關了！");
    });
    app_.runtime().LoadSceneNow("Ahead");
    app_.Frames(1);
  }
  static HeadlessOptions Options() {
    HeadlessOptions o;
    o.screenWidth = kW;
    o.screenHeight = kH;
    return o;
  }
  GroupFader& fader() { return *app_.Find("Canvas/Overlay")->GetComponent<GroupFader>(); }
  // The list as it stands, drawn whole by `drawer` over a cleared target.
  std::vector<uint32_t> DrawWhole(Target& target, DrawListRenderer& drawer) {
    builder_.Build(app_.runtime(), list_);
    target.Clear();
    drawer.Draw(list_, kH);
    return Pixels(*target.surface);
  }
  std::vector<uint32_t> FromScratch() {
    Target scratch;
    DrawListRenderer drawer(scratch.renderer, fonts_);
    drawer.SetShapeCaching(false);
    return DrawWhole(scratch, drawer);
  }

  testing::TestApp app_;
  std::shared_ptr<FontSet> fonts_ = FontSet::Shared();
  TtfTextMeasurer measurer_{fonts_};
  DrawListBuilder builder_{measurer_};
  DrawList list_;
};

TEST_F(DrawAheadTest, AHiddenOverlayIsReadyTheFrameItAppears) {
  ASSERT_TRUE(fonts_);
  Target target;
  DrawListRenderer drawer(target.renderer, fonts_);
  DrawAheadPreparer ahead(measurer_);
  // Busy frames give it no time.
  for (int i = 0; i < 5; ++i) {
    DrawWhole(target, drawer);
    ahead.AfterFrame(app_.runtime(), drawer, kH, DrawAheadPreparer::kIdleMs);
  }
  EXPECT_EQ(ahead.prepared(), 0u);
  for (int i = 0; i < 30 && (ahead.prepared() == 0 || !ahead.done()); ++i) {
    app_.Frames(1);
    DrawWhole(target, drawer);
    ahead.AfterFrame(app_.runtime(), drawer, kH, 0);
  }
  EXPECT_GE(ahead.prepared(), 3u) << "the fill, the panel and the title";
  const size_t texts = drawer.textRenders(), shapes = drawer.shapesDrawn();
  for (float alpha : {0.25f, 1.f}) {
    fader().alpha = alpha;
    const std::vector<uint32_t> shown = DrawWhole(target, drawer);
    EXPECT_EQ(drawer.textRenders(), texts) << "alpha " << alpha << ": a text line rendered when it appeared";
    EXPECT_EQ(drawer.shapesDrawn(), shapes) << "alpha " << alpha << ": a shape worked out when it appeared";
    // Translucent fills are blended from tiles of their colour, within a step of blending them
    // directly.
    EXPECT_EQ(Differing(shown, FromScratch(), 2), 0u) << "alpha " << alpha;
    // What the renderer keeps when it works the panel out itself, drawn alike.
    Target itself;
    DrawListRenderer own(itself.renderer, fonts_);
    DrawWhole(itself, own);
    app_.Frames(1);
    DrawWhole(itself, own);
    EXPECT_EQ(Differing(shown, DrawWhole(itself, own), 0), 0u) << "alpha " << alpha;
  }
}

TEST_F(DrawAheadTest, AShownOverlayIsLeftToTheFramesThatDrawIt) {
  ASSERT_TRUE(fonts_);
  Target target;
  DrawListRenderer drawer(target.renderer, fonts_);
  DrawAheadPreparer ahead(measurer_);
  fader().alpha = 0.5f;
  for (int i = 0; i < 5; ++i) {
    DrawWhole(target, drawer);
    ahead.AfterFrame(app_.runtime(), drawer, kH, 0);
  }
  EXPECT_EQ(ahead.prepared(), 0u);
}

// A large panel is worked out a strip of rows per call when time is short, and carried on
// where it stopped; what it keeps draws as the panel drawn from scratch.
TEST_F(DrawAheadTest, ALargePanelIsWorkedOutAStripAtATime) {
  ASSERT_TRUE(fonts_);
  fader().alpha = 1;
  builder_.Build(app_.runtime(), list_);
  const DrawCommand* panel = nullptr;
  for (const DrawCommand& cmd : list_.commands)
    if (cmd.object == app_.Find("Canvas/Overlay/Panel")) panel = &cmd;
  ASSERT_TRUE(panel);
  Target target;
  DrawListRenderer drawer(target.renderer, fonts_);
  int calls = 1;
  while (!drawer.Prepare(list_, *panel, kH, std::chrono::steady_clock::now())) ++calls;
  EXPECT_GE(calls, 1040 / 64) << "a strip a call";
  EXPECT_TRUE(drawer.Prepare(list_, *panel, kH, std::chrono::steady_clock::now())) << "kept";
  const size_t shapes = drawer.shapesDrawn();
  EXPECT_EQ(shapes, 1u);
  const std::vector<uint32_t> shown = DrawWhole(target, drawer);
  EXPECT_EQ(drawer.shapesDrawn(), shapes);
  EXPECT_EQ(Differing(shown, FromScratch(), 2), 0u);
}

}  // namespace
}  // namespace engine::sdl
