#include "engine/backends/sdl/pixel_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_test_support.h"

namespace engine::sdl {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A canvas of every kind of background: channels running through their range at different rates.
Surface Backdrop(int w, int h) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kCanvasFormat));
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      row[x] = 0xFF000000u | (static_cast<uint32_t>((x * 7 + y) & 0xFF) << 16) |
               (static_cast<uint32_t>((x * 3 + y * 5) & 0xFF) << 8) | static_cast<uint32_t>((255 - x - y * 11) & 0xFF);
  }
  return s;
}

// The blend equals SDL's own copy of a tile of the colour at that alpha, pixel for pixel: over
// every background, at the alphas SDL treats apart (128), with a width that is no multiple of the
// pixels blended at once, and only inside the rectangle.
TEST(BlendPlainColour, EqualsSdlsCopyOfAColourTile) {
  struct Case {
    uint32_t rgb;
    uint8_t alpha;
  };
  const Case cases[] = {{0x000000, 153}, {0xFFFFFF, 128}, {0x3A7BD5, 1}, {0xF0C020, 254},
                        {0x804020, 255}, {0x12EF56, 77}};
  const SDL_Rect area{3, 2, 37, 41};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.rgb << std::dec << " at alpha " << int{c.alpha});
    Surface expected = Backdrop(48, 48), mine = Backdrop(48, 48);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected.get());
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* tile = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, area.w, area.h);
    std::vector<uint32_t> colour(static_cast<size_t>(area.w * area.h), c.rgb);
    SDL_UpdateTexture(tile, nullptr, colour.data(), area.w * 4);
    SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tile, c.alpha);
    SDL_RenderCopy(renderer, tile, nullptr, &area);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(tile);
    SDL_DestroyRenderer(renderer);

    BlendPlainColour(static_cast<uint8_t*>(mine->pixels) + area.y * mine->pitch + area.x * 4, mine->pitch, area.w,
                     area.h, c.rgb, c.alpha);
    size_t first = 0;
    EXPECT_EQ(test_support::DifferingPixels(test_support::Pixels(*expected), test_support::Pixels(*mine), 0, &first), 0)
        << "first at " << first % 48 << "," << first / 48;
  }
}

// A picture's copy blended here equals SDL's copy of it, pixel for pixel, over every background,
// for every source alpha, with no modulation, a fading alpha, and a colour and alpha.
TEST(BlendPixels, EqualsSdlsCopyOfATexture) {
  struct Case {
    const char* what;
    SDL_Color mod;
  };
  const Case cases[] = {{"unmodulated", {255, 255, 255, 255}},
                        {"fading", {255, 255, 255, 131}},
                        {"tinted", {200, 90, 30, 255}},
                        {"tinted and fading", {17, 250, 128, 64}}};
  constexpr int kSide = 64;
  // Every alpha in the picture, with colours that run through their range.
  std::vector<uint32_t> picture(static_cast<size_t>(kSide * kSide));
  for (int i = 0; i < kSide * kSide; ++i)
    picture[static_cast<size_t>(i)] = (static_cast<uint32_t>(i & 0xFF) << 24) |
                                      (static_cast<uint32_t>((i * 13) & 0xFF) << 16) |
                                      (static_cast<uint32_t>((i * 7 + 40) & 0xFF) << 8) | static_cast<uint32_t>((i / 3) & 0xFF);
  for (int i = 0; i < kSide; ++i) picture[static_cast<size_t>(i * kSide + 5)] |= 0xFF000000u;  // runs of opaque pixels
  const SDL_Rect area{5, 3, 47, 37};  // rows of eight, four and single pixels
  const bool wide = WideBlending();
  for (const bool widely : {false, true}) {
    if (widely && !wide) continue;
    UseWideBlending(widely);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (widely ? ", eight at a time" : ""));
      Surface expected = Backdrop(kSide, kSide), mine = Backdrop(kSide, kSide);
      SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected.get());
      ASSERT_NE(renderer, nullptr);
      SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kSide, kSide);
      SDL_UpdateTexture(texture, nullptr, picture.data(), kSide * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(texture, c.mod.r, c.mod.g, c.mod.b);
      SDL_SetTextureAlphaMod(texture, c.mod.a);
      const SDL_Rect from{2, 1, area.w, area.h};
      SDL_RenderCopy(renderer, texture, &from, &area);
      SDL_RenderFlush(renderer);
      SDL_DestroyTexture(texture);
      SDL_DestroyRenderer(renderer);

      const uint32_t modulation = (uint32_t{c.mod.a} << 24) | (uint32_t{c.mod.r} << 16) | (uint32_t{c.mod.g} << 8) | c.mod.b;
      BlendPixels(static_cast<uint8_t*>(mine->pixels) + area.y * mine->pitch + area.x * 4, mine->pitch,
                  picture.data() + from.y * kSide + from.x, kSide * 4, area.w, area.h, modulation);
      size_t first = 0;
      EXPECT_EQ(test_support::DifferingPixels(test_support::Pixels(*expected), test_support::Pixels(*mine), 0, &first), 0)
          << "first at " << first % kSide << "," << first / kSide;
    }
  }
  UseWideBlending(wide);
}

}  // namespace
}  // namespace engine::sdl
