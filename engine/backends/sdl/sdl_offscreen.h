#pragma once
// Off-screen drawing with the software renderer on an SDL_Surface: works on any machine,
// display or not. Screenshots and the screenshot tests use it.
#include <SDL.h>

#include <memory>

#include "engine/core/math.h"

namespace engine {
class Runtime;
}

namespace engine::sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The runtime's current tree drawn over `background` into a new RGBA32 surface of the screen's
// size. Null (logged) when the surface or renderer cannot be made.
SurfacePtr RenderOffscreen(const Runtime& runtime, Color background = Color::Black());

// A whole window frame of this drawable size as the window draws it: the runtime's screen (set
// to the portrait viewport's size by the caller, as the window does) drawn in that viewport,
// letterbox bars around it.
SurfacePtr RenderWindowFrame(const Runtime& runtime, int windowW, int windowH);

// The colour of one pixel of an RGBA32 surface; (x, y) from the top-left.
Color PixelAt(const SDL_Surface& surface, int x, int y);

}  // namespace engine::sdl
