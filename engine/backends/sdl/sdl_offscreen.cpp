/*
 * Draws the runtime's current tree into memory with SDL's software renderer, reads single pixels
 * back and writes the picture out as a PNG. Both render functions follow one path: a builder fills
 * a draw list from the runtime, a drawer replays it onto a renderer bound to a fresh surface, and
 * the caller owns that surface. The renderer must be destroyed before the surface it draws on, and
 * the drawer before the renderer. Saving renders first, so a failed render leaves the disk
 * untouched.
 */
#include "engine/backends/sdl/sdl_offscreen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <SDL_image.h>

#include <cmath>
#include <system_error>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/draw_list.h"

namespace engine::sdl {

SurfacePtr RenderOffscreen(const Runtime& runtime, Color background) {
  const int w = runtime.screen().width, h = runtime.screen().height;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    Log::Error("[Screenshot] Screen size " + std::to_string(w) + "x" + std::to_string(h) + " cannot be drawn");
    return nullptr;
  }
  // Four bytes per pixel in the order r, g, b, a on either endianness, which PixelAt counts on.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    Log::Error(std::string("[Screenshot] No surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) {
    Log::Error(std::string("[Screenshot] No software renderer: ") + SDL_GetError());
    return nullptr;
  }
  auto fonts = FontSet::Shared();
  {
    // The runtime's own measurer: text is drawn where the layout pass measured it.
    DrawListBuilder builder(runtime.textMeasurer());
    DrawList list;
    builder.Build(runtime, list);
    DrawListRenderer drawer(renderer, fonts);
    drawer.SetShapeCaching(false);  // drawn once: nothing to reuse
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Clamped before scaling, since 1.2 would give 306 and wrap to 50 in a Uint8; 0.5 gives 127.5,
    // rounded to 128.
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(std::lround(Clamp01(background.r) * 255)),
                           static_cast<Uint8>(std::lround(Clamp01(background.g) * 255)),
                           static_cast<Uint8>(std::lround(Clamp01(background.b) * 255)),
                           static_cast<Uint8>(std::lround(Clamp01(background.a) * 255)));
    SDL_RenderClear(renderer);
    drawer.Draw(list, h);
    // SDL may batch draw calls; presenting flushes them into the surface before it is handed back.
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

// Failures return null without a log line, unlike RenderOffscreen, so a caller that wants a
// message must write its own.
SurfacePtr RenderWindowFrame(const Runtime& runtime, int windowW, int windowH) {
  if (windowW <= 0 || windowH <= 0 || windowW > 16384 || windowH > 16384) return nullptr;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, windowW, windowH, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) return nullptr;
  {
    DrawListBuilder builder(runtime.textMeasurer());
    DrawList list;
    builder.Build(runtime, list);
    DrawListRenderer drawer(renderer, FontSet::Shared());
    drawer.SetShapeCaching(false);
    DrawInViewport(renderer, drawer, list, PortraitViewport(windowW, windowH));
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

// Assumes four-byte RGBA pixels without checking the format; a point outside the surface gives
// Color::Clear().
Color PixelAt(const SDL_Surface& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.w || y >= s.h) return Color::Clear();
  // Steps by pitch, the row length in bytes. With a pitch of 2160, pixel (2, 1) starts at byte
  // 2160 + 8 = 2168.
  const auto* row = static_cast<const Uint8*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch;
  const Uint8* p = row + static_cast<ptrdiff_t>(x) * 4;
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file) {
  SurfacePtr surface = RenderOffscreen(runtime);
  if (!surface) return false;
  std::error_code ec;
  // The error is not checked here: if the folder is still missing, mkstemp fails below and reports
  // it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written next to the target under a name of its own (two runs writing one file never share
  // it) and renamed, so a reader never sees half a file.
  std::string partialName = file.string() + ".partial-XXXXXX";
  // Replaces the six X's in partialName itself, so the final name is known only after this call.
  int fd = ::mkstemp(partialName.data());
  if (fd < 0) {
    Log::Error("[Screenshot] Cannot write " + file.string() + ": " + std::strerror(errno));
    return false;
  }
  ::fchmod(fd, 0644);  // a picture to look at, not a secret
  ::close(fd);
  const std::filesystem::path partial = partialName;
  if (IMG_SavePNG(surface.get(), partial.string().c_str()) != 0) {
    Log::Error("[Screenshot] Cannot write " + file.string() + ": " + IMG_GetError());
    std::filesystem::remove(partial, ec);
    return false;
  }
  // Replaces an existing screenshot; staying in the same folder keeps the rename within one
  // filesystem.
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    Log::Error("[Screenshot] Cannot write " + file.string() + ": " + ec.message());
    // Reuses ec, so the message has to be logged first.
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace engine::sdl
