// The frame painter clears an area only where the first thing drawn there does not surely
// paint over it opaquely: the pixels come out as if it had cleared it all. The shape cache lets go of
// what has not been drawn for a while.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/backends/sdl/sdl_test_support.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/picture.h"

namespace engine::sdl {
namespace {

constexpr int kW = 64, kH = 48;

// An upright rectangle (pixels, origin bottom-left) in one plain colour.
void AddRect(DrawList& list, RectF r, Color c) { test_support::AddQuad(list, r, c); }

using test_support::Pixels;

struct Target {
  explicit Target(int w = kW, int h = kH) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kCanvasFormat)) {}
  SurfacePtr surface;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ~Target() { SDL_DestroyRenderer(renderer); }
  // Paints `list` over pixels left from before (a stripe pattern), clearing to magenta.
  std::vector<uint32_t> Paint(const DrawList& list, FramePainter& painter, const std::vector<RectF>& areas) {
    DrawListRenderer drawer(renderer, nullptr);
    for (int y = 0; y < kH; ++y) {
      const SDL_Rect row{0, y, kW, 1};
      SDL_FillRect(surface.get(), &row, y % 2 ? 0xFF102030u : 0xFF405060u);
    }
    painter.Paint(renderer, drawer, list, kH, areas, Color{1, 0, 1, 1});
    return Pixels(*surface);
  }
};

TEST(FramePainter, ClearsOnlyWhatAnOpaqueFirstRectangleLeavesUncovered) {
  struct Case {
    const char* what;
    RectF background;
    Color colour;
    bool skipped;
  };
  const Color paper{0.9f, 0.85f, 0.7f, 1};
  const Case cases[] = {
      {"opaque, the whole screen", {0, 0, kW, kH}, paper, true},
      {"opaque, beyond the screen", {-5.5f, -3.25f, kW + 11, kH + 9}, paper, true},
      {"translucent", {0, 0, kW, kH}, {0.9f, 0.85f, 0.7f, 0.5f}, false},
      {"a pixel short", {1, 0, kW - 1, kH}, paper, false},
      {"fractional edges just inside", {0.4f, 0, kW - 0.4f, kH}, paper, false},
      {"moved a few pixels, whole", {3, -4, kW, kH}, paper, false},
      {"moved a few pixels, fractional", {-2.5f, 3.75f, kW, kH}, paper, false},
  };
  const RectF screen{0, 0, kW, kH};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    AddRect(list, c.background, c.colour);
    AddRect(list, {10, 10, 20, 12}, {0.2f, 0.4f, 0.8f, 0.6f});
    Target target;
    FramePainter painter;
    const std::vector<uint32_t> painted = target.Paint(list, painter, {screen});
    EXPECT_EQ(painter.clearsSkipped(), c.skipped ? 1u : 0u);
    // The reference: cleared to the backdrop, then drawn.
    Target reference;
    SDL_FillRect(reference.surface.get(), nullptr, 0xFFFF00FFu);
    DrawListRenderer drawer(reference.renderer, nullptr);
    drawer.Draw(list, kH, &screen);
    EXPECT_EQ(painted, Pixels(*reference.surface));
  }
}

TEST(FramePainter, APartAreaUnderTheBackgroundIsNotClearedEither) {
  DrawList list;
  AddRect(list, {0, 0, kW, kH}, {0.9f, 0.85f, 0.7f, 1});
  AddRect(list, {10, 10, 20, 12}, {0.2f, 0.4f, 0.8f, 1});
  Target target;
  FramePainter painter;
  const std::vector<uint32_t> painted = target.Paint(list, painter, {{8, 8, 30, 20}});
  EXPECT_EQ(painter.clearsSkipped(), 1u);
  // Inside the area the list's pixels, outside what was there before.
  Target reference;
  SDL_FillRect(reference.surface.get(), nullptr, 0xFFFF00FFu);
  DrawListRenderer drawer(reference.renderer, nullptr);
  const RectF screen{0, 0, kW, kH};
  drawer.Draw(list, kH, &screen);
  const std::vector<uint32_t> drawn = Pixels(*reference.surface);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 8 && x < 38 && (kH - 1 - y) >= 8 && (kH - 1 - y) < 28;
      const uint32_t before = y % 2 ? 0xFF102030u : 0xFF405060u;
      ASSERT_EQ(painted[static_cast<size_t>(y * kW + x)], inside ? drawn[static_cast<size_t>(y * kW + x)] : before)
          << x << "," << y;
    }
}

TEST(DrawListRenderer, ShapesNotDrawnForAWhileAreLetGo) {
  // A triangle: drawn as triangles, so cached the second frame it is drawn alike.
  DrawList triangle;
  const Color ink{0.3f, 0.2f, 0.6f, 1};
  triangle.vertices = {{{5, 5}, ink, {0, 0}}, {{40, 8}, ink, {0, 0}}, {{20, 30}, ink, {0, 0}}};
  triangle.indices = {0, 1, 2};
  DrawCommand cmd;
  cmd.indexCount = 3;
  triangle.commands.push_back(cmd);
  DrawList other;
  AddRect(other, {0, 0, kW, kH}, {1, 1, 1, 1});
  Target target;
  DrawListRenderer drawer(target.renderer, nullptr);
  drawer.Draw(triangle, kH);
  drawer.Draw(triangle, kH);
  ASSERT_EQ(drawer.cachedShapes(), 1u);
  // Another screen for a few seconds of frames: the triangle's copy goes.
  for (int i = 0; i < 100; ++i) drawer.Draw(other, kH);
  EXPECT_EQ(drawer.cachedShapes(), 1u);
  for (int i = 0; i < 400; ++i) drawer.Draw(other, kH);
  EXPECT_EQ(drawer.cachedShapes(), 0u);
  EXPECT_EQ(drawer.shapeBytes(), 0u);
}

// A shape of one plain colour is cached once, whatever colour it is drawn in: a fade or a
// colour change draws it from the cache, and each frame equals the shape drawn from scratch in
// that frame's colour (opaque or blended over what lies under it).
TEST(DrawListRenderer, APlainShapeFadingOrChangingColourComesFromOneCopy) {
  // A convex hexagon over a striped rectangle, its colour different every frame.
  auto frame = [](Color ink) {
    DrawList list;
    AddRect(list, {0, 0, kW / 2, kH}, {0.1f, 0.7f, 0.2f, 1});
    const Vec2 points[] = {{10.3f, 20.2f}, {22.6f, 6.4f}, {44.1f, 8.7f}, {55.5f, 24.3f}, {40.2f, 41.6f}, {18.9f, 38.8f}};
    const int base = static_cast<int>(list.vertices.size());
    for (Vec2 p : points) list.vertices.push_back({p, ink, {0, 0}});
    DrawCommand cmd;
    cmd.firstIndex = static_cast<int>(list.indices.size());
    for (int i = 1; i + 1 < 6; ++i) list.indices.insert(list.indices.end(), {base, base + i, base + i + 1});
    cmd.indexCount = static_cast<int>(list.indices.size()) - cmd.firstIndex;
    list.commands.push_back(cmd);
    return list;
  };
  const Color inks[] = {{0.9f, 0.3f, 0.2f, 1},    {0.9f, 0.3f, 0.2f, 0.8f}, {0.2f, 0.4f, 0.9f, 0.5f},
                        {0.2f, 0.4f, 0.9f, 0.25f}, {1, 1, 1, 1},            {0.5f, 0.1f, 0.6f, 1}};
  Target cached, scratch;
  DrawListRenderer cachedDrawer(cached.renderer, nullptr), scratchDrawer(scratch.renderer, nullptr);
  scratchDrawer.SetShapeCaching(false);
  size_t frameIndex = 0;
  for (const Color& ink : inks) {
    SCOPED_TRACE(frameIndex++);
    const DrawList list = frame(ink);
    for (Target* t : {&cached, &scratch}) SDL_FillRect(t->surface.get(), nullptr, 0xFF000000u);
    cachedDrawer.Draw(list, kH);
    scratchDrawer.Draw(list, kH);
    const std::vector<uint32_t> a = Pixels(*cached.surface), b = Pixels(*scratch.surface);
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 2) {
          ++differing;
          break;
        }
    EXPECT_EQ(differing, 0);
  }
  EXPECT_EQ(cachedDrawer.cachedShapes(), 1u);
  EXPECT_EQ(cachedDrawer.shapesDrawn(), 1u) << "drawn into the cache once";
}

// A shape moving by fractions of a pixel (a falling tile, a scrolled row) is copied from one
// texture of its shape, at the nearest whole pixel; the frame after it stops, though its list
// is unchanged, it is drawn again exactly where it is.
TEST(FramePainter, AMovingShapeIsCopiedNearItsPlaceAndDrawnExactlyOnceStill) {
  constexpr int w = 200, h = 150;  // large enough to be worth copying while it moves
  auto frame = [](float dx, float dy) {
    DrawList list;
    AddRect(list, {0, 0, w, h}, {0.1f, 0.7f, 0.2f, 1});
    const Vec2 points[] = {{10.3f, 20.2f}, {22.6f, 6.4f}, {44.1f, 8.7f}, {55.5f, 24.3f}, {40.2f, 41.6f}, {18.9f, 38.8f}};
    const int base = static_cast<int>(list.vertices.size());
    for (Vec2 p : points) list.vertices.push_back({{p.x * 3 + dx - 6, p.y * 3 + dy - 4}, {0.9f, 0.3f, 0.2f, 1}, {0, 0}});
    DrawCommand cmd;
    cmd.firstIndex = static_cast<int>(list.indices.size());
    for (int i = 1; i + 1 < 6; ++i) list.indices.insert(list.indices.end(), {base, base + i, base + i + 1});
    cmd.indexCount = static_cast<int>(list.indices.size()) - cmd.firstIndex;
    list.commands.push_back(cmd);
    return list;
  };
  Target kept(w, h), scratch(w, h);
  DrawListRenderer keptDrawer(kept.renderer, nullptr), scratchDrawer(scratch.renderer, nullptr);
  scratchDrawer.SetShapeCaching(false);
  FramePainter painter;
  auto differing = [&](const DrawList& list) {
    SDL_FillRect(scratch.surface.get(), nullptr, 0xFF000000u);
    scratchDrawer.Draw(list, h);
    const std::vector<uint32_t> a = Pixels(*kept.surface), b = Pixels(*scratch.surface);
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return count;
  };
  auto step = [&](const DrawList& list) {
    const std::vector<RectF> areas = painter.AreasToDraw(list, w, h, true);
    if (!areas.empty()) painter.Paint(kept.renderer, keptDrawer, list, h, areas, Color::Black());
    return areas.size();
  };
  float x = 0;
  for (int i = 0; i < 12; ++i, x += 0.37f) {
    SCOPED_TRACE(i);
    const DrawList list = frame(x, x / 3);
    step(list);
    EXPECT_LE(differing(list), 2 * (135 + 105)) << "at most its outline a pixel off";
  }
  EXPECT_LE(keptDrawer.shapesDrawn(), 2u) << "one copy of the moving shape (and the background's)";
  const DrawList still = frame(x, x / 3);
  step(still);
  EXPECT_GT(step(still), 0u) << "drawn again though unchanged: the copy was not exact";
  EXPECT_EQ(differing(still), 0);
  EXPECT_EQ(step(still), 0u) << "then left alone";
}

// A picture drawn in a tint that stays (an icon in a button's colour) is copied from a copy
// kept in that tint, at its own size or another; each frame equals the picture drawn from
// scratch with the tint applied as it is drawn. A tint that changes every frame keeps none.
TEST(DrawListRenderer, APictureInAStayingTintIsCopiedFromACopyInThatTint) {
  auto picture = Picture::Create(8, 8, "icon");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, Color(x / 7.f, y / 7.f, 0.8f, (x + y) % 3 ? 1.f : 0.5f));
  auto frame = [&](Color tint, float size) {
    DrawList list;
    AddRect(list, {0, 0, kW, kH}, {0.1f, 0.7f, 0.2f, 1});
    AddRect(list, {6, 5, size, size}, tint);
    list.commands.back().picture = picture;
    return list;
  };
  struct Case {
    const char* what;
    float size;
    bool staying;
  };
  for (const Case& c : {Case{"its own size", 8, true}, Case{"enlarged", 24, true}, Case{"tint animated", 24, false}}) {
    SCOPED_TRACE(c.what);
    Target cached, scratch;
    DrawListRenderer cachedDrawer(cached.renderer, nullptr), scratchDrawer(scratch.renderer, nullptr);
    scratchDrawer.SetShapeCaching(false);
    for (int i = 0; i < 4; ++i) {
      const Color tint = c.staying ? Color(0.88f, 0.48f, 0.37f, 0.9f) : Color(0.2f + 0.2f * i, 0.5f, 0.3f, 1);
      const DrawList list = frame(tint, c.size);
      cachedDrawer.Draw(list, kH);
      scratchDrawer.Draw(list, kH);
      const std::vector<uint32_t> a = Pixels(*cached.surface), b = Pixels(*scratch.surface);
      int differing = 0;
      for (size_t p = 0; p < a.size(); ++p)
        for (int shift : {0, 8, 16})
          if (std::abs(static_cast<int>((a[p] >> shift) & 0xFF) - static_cast<int>((b[p] >> shift) & 0xFF)) > 2) {
            ++differing;
            break;
          }
      EXPECT_EQ(differing, 0) << "frame " << i;
    }
    // Enlarged, the untinted copy at that size is kept as well.
    EXPECT_EQ(cachedDrawer.cachedShapes(), (c.staying ? 1u : 0u) + (c.size != 8 ? 1u : 0u));
  }
}

// A text line shown at the size it was rendered at or only narrowed (its box measured a little
// narrow), and a picture scaled once, are copied only where they hold ink: the pixels come out
// as if copied whole, wherever they land (at fractions of a pixel, partly off the target's
// edges, in a viewport away from the target's corner).
TEST(DrawListRenderer, LinesAndScaledPicturesCopiedOnlyWhereTheirInkIsLandAsIfCopiedWhole) {
  std::shared_ptr<FontSet> fonts = FontSet::Shared();
  if (!fonts) GTEST_SKIP() << "no Traditional Chinese font on this machine";
  constexpr int kPixels = 20;
  TTF_Font* font = fonts->At(kPixels, false);
  ASSERT_TRUE(font);
  const Text texts[] = {u"一帆風順 12", u"0:05"};
  auto picture = Picture::Create(16, 16, "framed");
  for (int y = 4; y < 12; ++y)
    for (int x = 3; x < 13; ++x) picture->SetPixel(x, y, Color(x / 15.f, 0.3f, y / 15.f, (x + y) % 4 ? 1.f : 0.4f));
  auto frame = [&](Vec2 at) {
    DrawList list;
    AddRect(list, {0, 0, 120, 80}, {0.95f, 0.9f, 0.8f, 1});
    float top = at.y;
    for (const Text& text : texts) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, ToUtf8(text).c_str(), &w, &h);
      const float narrowed = &text == &texts[1] ? 5.f : 0.f;
      AddRect(list, {at.x, top - static_cast<float>(h), static_cast<float>(w) - narrowed, static_cast<float>(h)},
              {0.1f, 0.2f, 0.5f, 1});
      DrawCommand& line = list.commands.back();
      line.kind = DrawCommand::Kind::TextLine;
      line.text = text;
      line.fontPixels = kPixels;
      top -= static_cast<float>(h);
    }
    AddRect(list, {at.x + 60, at.y - 24, 24, 24}, {1, 1, 1, 1});
    list.commands.back().picture = picture;
    return list;
  };
  struct Case {
    const char* what;
    Vec2 at;  // the top-left of the first line, origin bottom-left
    SDL_Rect viewport;
  };
  const Case cases[] = {
      {"whole pixels", {6, 70}, {0, 0, 120, 80}},
      {"fractions", {6.5f, 69.25f}, {0, 0, 120, 80}},
      {"off the left and top edges", {-7.5f, 84.75f}, {0, 0, 120, 80}},
      {"in a viewport", {-3.5f, 58.5f}, {7, 5, 100, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Target inkOnly(120, 80), whole(120, 80);
    DrawListRenderer inkDrawer(inkOnly.renderer, fonts), wholeDrawer(whole.renderer, fonts);
    wholeDrawer.SetInkOnly(false);
    const DrawList list = frame(c.at);
    for (Target* t : {&inkOnly, &whole}) {
      SDL_FillRect(t->surface.get(), nullptr, 0xFF204060u);
      SDL_RenderSetViewport(t->renderer, &c.viewport);
    }
    for (int i = 0; i < 2; ++i) {  // the second time from the caches
      inkDrawer.Draw(list, c.viewport.h);
      wholeDrawer.Draw(list, c.viewport.h);
      const std::vector<uint32_t> a = Pixels(*inkOnly.surface), b = Pixels(*whole.surface);
      size_t differing = 0, first = a.size();
      for (size_t p = 0; p < a.size(); ++p)
        if (a[p] != b[p] && differing++ == 0) first = p;
      EXPECT_EQ(differing, 0u) << "draw " << i << ", first at " << first % 120 << "," << first / 120;
    }
  }
}

// A panel in plain colours lying bands of triangles, the middle band an upright rectangle.
void AddBandedPanel(DrawList& list, RectF r, float inset, Color c) {
  const int base = static_cast<int>(list.vertices.size());
  const float y0 = r.y, y1 = r.y + inset, y2 = r.yMax() - inset, y3 = r.yMax();
  const Vec2 points[] = {{r.x + inset, y0}, {r.xMax() - inset, y0}, {r.x, y1}, {r.xMax(), y1},
                         {r.x, y2},         {r.xMax(), y2},         {r.x + inset, y3}, {r.xMax() - inset, y3}};
  for (Vec2 p : points) list.vertices.push_back({p, c, {0, 0}});
  DrawCommand cmd;
  cmd.firstIndex = static_cast<int>(list.indices.size());
  // Each band a trapezoid of two triangles (p, q, r), (p, r, s).
  for (int i : {2, 3, 1, 2, 1, 0, 4, 5, 3, 4, 3, 2, 6, 7, 5, 6, 5, 4}) list.indices.push_back(base + i);
  cmd.indexCount = 18;
  list.commands.push_back(cmd);
}

// A dimmed screen behind an opaque panel is blended only beside the panel (and what lies in
// between under it is hidden anyway): each frame equals the one drawn from scratch, the
// panel at whole pixels, at fractions, and moving (by whole pixels: a shape moving by
// fractions is copied within half a pixel of its place until it stops).
TEST(DrawListRenderer, ADimUnderALaterOpaquePanelIsBlendedOnlyBesideIt) {
  constexpr int kWide = 320, kHigh = 300;
  struct Case {
    const char* what;
    Vec2 at;
    float step;  // moved by this much each frame
  };
  const Case cases[] = {{"whole pixels", {40, 30}, 0}, {"fractions", {40.5f, 30.25f}, 0}, {"moving", {40.3f, 30.6f}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Target cached(kWide, kHigh), scratch(kWide, kHigh);
    DrawListRenderer cachedDrawer(cached.renderer, nullptr), scratchDrawer(scratch.renderer, nullptr);
    scratchDrawer.SetShapeCaching(false);
    for (int i = 0; i < 4; ++i) {
      const Vec2 at{c.at.x + c.step * static_cast<float>(i), c.at.y + c.step * static_cast<float>(i)};
      DrawList list;
      AddRect(list, {0, 0, kWide, kHigh}, {0.9f, 0.85f, 0.7f, 1});
      AddRect(list, {60, 50, 100, 80}, {0.2f, 0.4f, 0.8f, 1});
      AddRect(list, {-3.5f, -2.25f, kWide + 7.f, kHigh + 5.f}, {0, 0, 0, 0.6f});
      AddRect(list, {at.x + 30, at.y + 20, 150, 20}, {0.9f, 0.1f, 0.1f, 0.5f});  // under the panel
      AddBandedPanel(list, {at.x, at.y, 230.6f, 200.3f}, 12, {0.98f, 0.95f, 0.89f, 1});
      AddRect(list, {at.x + 250, at.y + 40, 60.4f, 220.2f}, {0.3f, 0.6f, 0.3f, 1});
      AddRect(list, {5, 130, 310, 165}, {0.2f, 0.3f, 0.9f, 0.7f});  // large but translucent: hides nothing
      cachedDrawer.Draw(list, kHigh);
      scratchDrawer.Draw(list, kHigh);
      const std::vector<uint32_t> a = Pixels(*cached.surface), b = Pixels(*scratch.surface);
      size_t first = 0;
      const int differing = test_support::DifferingPixels(a, b, 2, &first);
      EXPECT_EQ(differing, 0) << "frame " << i << ", first at " << first % kWide << "," << first / kWide;
    }
  }
}

}  // namespace
}  // namespace engine::sdl

// An overlay fading in over a still screen: what lies under the overlay is kept in the underlay
// once it held still for two frames, brought up to date where it changes later (a dot drifting,
// a tile changing colour once), and each frame copies it and draws the overlay over it. Every
// frame equals the list drawn from scratch.
namespace engine::sdl {
namespace {
TEST(FramePainter, AnOverlayFadingOverAStillScreenIsDrawnOverACopyOfIt) {
  constexpr int kWide = 240, kHigh = 200;
  auto frame = [](int i) {
    DrawList list;
    AddRect(list, {0, 0, kWide, kHigh}, {0.9f, 0.85f, 0.7f, 1});
    // A dot that starts drifting once the overlay is fading.
    AddRect(list, {5.25f + 3.5f * static_cast<float>(std::max(i, 3)), 150.5f, 9, 9}, {0.6f, 0.3f, 0.1f, 1});
    for (int k = 0; k < 12; ++k) {
      // A board of tiles; on frame 6 one of them changes colour (a tile hinted under the overlay).
      const Color tile = k == 5 && i >= 6 ? Color{0.1f, 0.8f, 0.3f, 1} : Color{0.2f, 0.3f, 0.8f, 0.8f};
      AddRect(list, {10.5f + static_cast<float>(k % 4) * 55, 20.25f + static_cast<float>(k / 4) * 55, 50, 50}, tile);
    }
    const float alpha = std::min(1.f, 0.1f * static_cast<float>(i + 1));
    AddRect(list, {0, 0, kWide, kHigh}, {0, 0, 0, 0.6f * alpha});
    AddRect(list, {30.5f, 40.5f, 170, 110}, {0.98f, 0.95f, 0.89f, alpha});
    return list;
  };
  Target kept(kWide, kHigh), scratch(kWide, kHigh);
  DrawListRenderer keptDrawer(kept.renderer, nullptr), scratchDrawer(scratch.renderer, nullptr);
  scratchDrawer.SetShapeCaching(false);
  FramePainter painter;
  for (int i = 0; i < 12; ++i) {
    const DrawList list = frame(i);
    const std::vector<RectF> areas = painter.AreasToDraw(list, kWide, kHigh, true);
    if (!areas.empty()) painter.Paint(kept.renderer, keptDrawer, list, kHigh, areas, Color::Black());
    SDL_FillRect(scratch.surface.get(), nullptr, 0xFF000000u);
    scratchDrawer.Draw(list, kHigh);
    const std::vector<uint32_t> a = Pixels(*kept.surface), b = Pixels(*scratch.surface);
    size_t first = 0;
    const int differing = test_support::DifferingPixels(a, b, 2, &first);
    EXPECT_EQ(differing, 0) << "frame " << i << ", first at " << first % kWide << "," << first / kWide;
  }
  // Frame 0 draws whole, frame 1 finds the overlay changing, 2-9 are drawn over the underlay;
  // from 10 on only the dot moves, drawn where it moved.
  EXPECT_EQ(painter.underlaidFrames(), 8u);
}
}  // namespace
}  // namespace engine::sdl
