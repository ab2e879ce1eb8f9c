#include "engine/backends/sdl/pixel_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {

void BlendPlainColour(void* pixels, int pitch, int w, int h, uint32_t xrgb, uint8_t alpha) {
  if (!pixels || w <= 0 || h <= 0 || alpha == 0) return;
  if (alpha == 255) {  // an opaque copy
    for (int y = 0; y < h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<long>(y) * pitch);
      for (int x = 0; x < w; ++x) row[x] = xrgb | 0xFF000000u;
    }
    return;
  }
  // d + floor((s - d) * a / 256) == floor((d * (256 - a) + s * a) / 256), which stays within 16
  // bits a channel: one multiply and one add per channel, the colour's share worked out once.
  const uint32_t keep = 256u - alpha;
  const uint32_t s = xrgb | 0xFF000000u;
  const uint32_t sBR = (s & 0x00FF00FFu) * alpha, sAG = ((s >> 8) & 0x00FF00FFu) * alpha;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
  // Channels in memory order (B, G, R, A), two pixels' worth.
  const auto share = [&](int shift) { return static_cast<short>(((s >> shift) & 0xFF) * alpha); };
  const __m128i s16 = _mm_setr_epi16(share(0), share(8), share(16), share(24), share(0), share(8), share(16), share(24));
#endif
  for (int y = 0; y < h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<long>(y) * pitch);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      __m128i* at = reinterpret_cast<__m128i*>(row + x);
      const __m128i d = _mm_loadu_si128(at);
      __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
      lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, keep16), s16), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, keep16), s16), 8);
      _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) {
      const uint32_t d = row[x];
      const uint32_t br = (((d & 0x00FF00FFu) * keep + sBR) >> 8) & 0x00FF00FFu;
      const uint32_t ag = (((d >> 8) & 0x00FF00FFu) * keep + sAG) & 0xFF00FF00u;
      row[x] = br | ag;
    }
  }
}

}  // namespace engine::sdl
