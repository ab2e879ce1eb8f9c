#pragma once
// Blending straight into a surface's pixels, where SDL's software blitter is slow: a plain
// colour over a large area (a dimmed screen, a translucent panel), and pictures with an alpha
// channel (text lines, shapes), four pixels at a time, skipping clear ones.
#include <cstdint>

namespace engine::sdl {

// Blends the colour `xrgb` (0xRRGGBB) at alpha `alpha` (0-255) over `w` x `h` pixels of 32 bits
// with 8-bit channels (XRGB or ARGB) starting at `pixels`, rows `pitch` bytes apart: each channel
// becomes d + (s - d) * alpha / 256, rounded down (the colour itself at 255), and alpha becomes
// 255. That is what SDL's
// blitter makes of a copy of an opaque tile of the colour with that alpha, pixel for pixel.
void BlendPlainColour(void* pixels, int pitch, int w, int h, uint32_t xrgb, uint8_t alpha);

// Blends `w` x `h` pixels of 8-bit ARGB at `src` (straight alpha, rows `srcPitch` bytes apart)
// over 8-bit XRGB or ARGB at `dst`, as SDL's blitter blends a copy of a texture in blend mode,
// and leaves the target's alpha at 255 where it blended. Unmodulated (`modulation` 0xFFFFFFFF),
// a clear pixel leaves the target, an opaque one is copied, any other gives
// s * a / 256 + d * (255 - a) / 256 a channel (each part rounded down). Modulated (0xAARRGGBB,
// applied to alpha and colour channels), s' = s * m / 255 and a' = a * m / 255 blend as
// s' * a' / 255 + d * (255 - a') / 255.
void BlendPixels(void* dst, int dstPitch, const void* src, int srcPitch, int w, int h, uint32_t modulation);

// BlendPixels works eight pixels at a time where the processor can (AVX2), else four. Tests turn
// that off to check the narrower path too; on by default where there is one.
void UseWideBlending(bool on);
bool WideBlending();

}  // namespace engine::sdl
