#pragma once
// Blending straight into a surface's pixels, where SDL's software blitter is slow: a plain
// colour over a large area (a dimmed screen, a translucent panel).
#include <cstdint>

namespace engine::sdl {

// Blends the colour `xrgb` (0xRRGGBB) at alpha `alpha` (0-255) over `w` x `h` pixels of 32 bits
// with 8-bit channels (XRGB or ARGB) starting at `pixels`, rows `pitch` bytes apart: each channel
// becomes d + (s - d) * alpha / 256, rounded down (the colour itself at 255), and alpha becomes
// 255. That is what SDL's
// blitter makes of a copy of an opaque tile of the colour with that alpha, pixel for pixel.
void BlendPlainColour(void* pixels, int pitch, int w, int h, uint32_t xrgb, uint8_t alpha);

}  // namespace engine::sdl
