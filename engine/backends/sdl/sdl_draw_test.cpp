// Drawing into a canvas surface of its own: pictures copied one to one and translucent fills are
// blended straight into its pixels, and come out as the renderer draws them, wherever they land
// (cut by a clip, by the canvas's edges, inside a viewport).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/backends/sdl/sdl_test_support.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/picture.h"

namespace engine::sdl {
namespace {

constexpr int kW = 96, kH = 72;

using test_support::AddQuad;

// A 20 x 16 picture with every kind of pixel: clear, opaque, and alphas between.
std::shared_ptr<Picture> Sprite() {
  auto p = Picture::Create(20, 16, "sprite");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x)
      p->SetPixel(x, y, {x / 19.f, y / 15.f, 0.5f, (x + y) % 5 == 0 ? 0.f : (x * 16 + y) % 256 / 255.f});
  for (int x = 0; x < 20; ++x) p->SetPixel(x, 7, {1, 0.2f, 0.1f, 1});
  p->Commit();
  return p;
}

struct Canvas {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, kCanvasFormat)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ~Canvas() { SDL_DestroyRenderer(renderer); }
};

TEST(DrawListRenderer, WhatItBlendsIntoItsCanvasEqualsWhatTheRendererDraws) {
  struct Case {
    const char* what;
    RectF at;
    Color colour;
    bool clipped;
    bool viewport;
  };
  const RectF clip{30.5f, 10, 40, 30};
  const Case cases[] = {
      {"at whole pixels", {10, 12, 20, 16}, {1, 1, 1, 1}, false, false},
      {"between pixels", {33.6f, 40.3f, 20, 16}, {1, 1, 1, 1}, false, false},
      {"cut by the left and top edges", {-7.5f, 62, 20, 16}, {1, 1, 1, 1}, false, false},
      {"cut by the right and bottom edges", {84, -5, 20, 16}, {1, 1, 1, 1}, false, false},
      {"cut by a clip", {25, 30, 20, 16}, {1, 1, 1, 1}, true, false},
      {"fading", {10, 12, 20, 16}, {1, 1, 1, 0.45f}, false, false},
      {"tinted and fading, clipped", {60, 5, 20, 16}, {0.9f, 0.5f, 0.2f, 0.7f}, true, false},
      {"inside a viewport, cut by its edge", {66, 20, 20, 16}, {1, 1, 1, 1}, false, true},
  };
  const auto sprite = Sprite();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    for (int band = 0; band < 6; ++band)  // stripes to blend over
      AddQuad(list, {0, band * 12.f, kW, 12}, {band * 0.15f, 0.4f, 1 - band * 0.12f, 1});
    AddQuad(list, {5, 5, 60, 40}, {0.1f, 0.1f, 0.1f, 0.35f});  // a dim
    AddQuad(list, c.at, c.colour, sprite, c.clipped ? &clip : nullptr);
    Canvas own, reference;
    DrawListRenderer blending(own.renderer, nullptr), drawing(reference.renderer, nullptr);
    blending.DrawsInto(own.surface.get());
    for (int frame = 0; frame < 2; ++frame)  // the second from what the first kept
      for (Canvas* canvas : {&own, &reference}) {
        DrawListRenderer& drawer = canvas == &own ? blending : drawing;
        if (c.viewport) {
          DrawInViewport(canvas->renderer, drawer, list, RectF{9, 7, kW - 20, kH - 12});
        } else {
          SDL_FillRect(canvas->surface.get(), nullptr, 0xFF000000u);
          drawer.Draw(list, kH);
        }
      }
    size_t first = 0;
    const int differing = test_support::DifferingPixels(test_support::Pixels(*own.surface),
                                                        test_support::Pixels(*reference.surface), 2, &first);
    EXPECT_EQ(differing, 0) << "first at " << first % kW << "," << first / kW;
  }
}

}  // namespace
}  // namespace engine::sdl
