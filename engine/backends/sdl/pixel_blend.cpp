/*
 * Blends 32-bit pixels in place: either one colour at one alpha over a rectangle, or a picture
 * with its own alpha, optionally modulated. Each row goes to the widest kernel in use first, and
 * narrower loops carry on from the first pixel it left. The kernels repeat the same channel
 * arithmetic at different widths, so a change to the rounding in one has to be made in the others,
 * or colours will differ by column.
 */
#include "engine/backends/sdl/pixel_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define IDIOM_WIDE_BLEND 1
#endif

namespace engine::sdl {

void BlendPlainColour(void* pixels, int pitch, int w, int h, uint32_t xrgb, uint8_t alpha) {
  if (!pixels || w <= 0 || h <= 0 || alpha == 0) return;
  // The general formula cannot reach the colour itself: a channel of 255 over 0 would give 255 *
  // 255 / 256 = 254, so full alpha is written directly.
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
  // Two channels share each 32-bit word, 16 bits apart. A channel's sum is at most 255 * keep +
  // 255 * alpha = 65280, so nothing carries into its neighbour. With alpha 153, keep is 103 and a
  // channel of 200 under black becomes 20600 >> 8 = 80.
  const uint32_t sBR = (s & 0x00FF00FFu) * alpha, sAG = ((s >> 8) & 0x00FF00FFu) * alpha;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
  // Channels in memory order (B, G, R, A), two pixels' worth.
  const auto share = [&](int shift) { return static_cast<short>(((s >> shift) & 0xFF) * alpha); };
  // Shares above 32767 turn negative as shorts but keep their bits, and the wrapping add and
  // logical shift below treat the lanes as unsigned.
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
      // Green and alpha were shifted down before the multiply, so the high byte of each sum
      // already sits in its final place and is masked without a shift.
      const uint32_t ag = (((d >> 8) & 0x00FF00FFu) * keep + sAG) & 0xFF00FF00u;
      row[x] = br | ag;
    }
  }
}

namespace {

// x / 255 rounded down, exact for x below 65535.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

#if defined(__SSE2__)
// The sum still fits an unsigned 16-bit lane at the largest product: 65025 + 1 + 254 = 65280,
// which gives 255.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
// Each pixel's alpha (the fourth 16-bit lane of four) in all four of its lanes.
inline __m128i SpreadAlpha(__m128i px16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

// One pixel, unmodulated.
inline uint32_t BlendOne(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    // Both parts are rounded down before they are added: white over white at alpha 128 gives 127 +
    // 126 = 253, where adding first would give 254.
    out |= (((sc * a) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
  }
  return out;
}

// One pixel, modulated by `m` (0xAARRGGBB).
inline uint32_t BlendOneModulated(uint32_t s, uint32_t d, uint32_t m) {
  // Alpha is modulated before the test, so a faint pixel can drop out: 1 * 131 divides to 0. Full
  // alpha needs no case of its own, because dividing by 255 returns the channel exactly.
  const uint32_t a = Div255((s >> 24) * (m >> 24));
  if (a == 0) return d;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = Div255(((s >> shift) & 0xFF) * ((m >> shift) & 0xFF)), dc = (d >> shift) & 0xFF;
    out |= (Div255(sc * a) + Div255(dc * (255 - a))) << shift;
  }
  return out;
}

}  // namespace

#if defined(IDIOM_WIDE_BLEND)
namespace {

// Asked during static initialisation, which may run before the compiler's own processor check.
bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
// Read at each row by BlendPixels without a lock, so switch it only while nothing is blending.
bool wideKernels = HasAvx2();

// The attribute permits AVX2 in this function without requiring it of the whole build, so it may
// run only after HasAvx2 has said yes.
__attribute__((target("avx2"))) inline __m256i Div255Wide(__m256i x) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// The pixels of a row eight at a time, as the four-at-a-time loop below blends them; returns how
// many it did.
__attribute__((target("avx2"))) int BlendRowWide(uint32_t* out, const uint32_t* in, int w, uint32_t modulation) {
  const bool modulated = modulation != 0xFFFFFFFFu;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i m = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(modulation)), zero);
  // The byte shuffle works within each 128-bit half, which holds two widened pixels; bytes 6-7 and
  // 14-15 are their alphas, copied over all four lanes of the pixel.
  const __m256i spread = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                          6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    const __m256i alphas = _mm256_and_si256(s, opaque);
    const __m256i clear = _mm256_cmpeq_epi32(alphas, zero);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    __m256i* at = reinterpret_cast<__m256i*>(out + x);
    const __m256i solid = _mm256_cmpeq_epi32(alphas, opaque);
    if (!modulated && _mm256_movemask_epi8(solid) == -1) {
      _mm256_storeu_si256(at, s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(at);
    __m256i parts[2];
    for (int half = 0; half < 2; ++half) {
      // These unpacks work per 128-bit half, so they take pixels 0, 1, 4, 5 and then 2, 3, 6, 7.
      // The pack below works the same way and puts them back in order.
      __m256i s16 = half ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
      const __m256i d16 = half ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
      if (modulated) {
        s16 = Div255Wide(_mm256_mullo_epi16(s16, m));
        const __m256i a = _mm256_shuffle_epi8(s16, spread);
        parts[half] = _mm256_add_epi16(Div255Wide(_mm256_mullo_epi16(s16, a)),
                                       Div255Wide(_mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a))));
      } else {
        const __m256i a = _mm256_shuffle_epi8(s16, spread);
        parts[half] = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, a), 8),
                                       _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a)), 8));
      }
    }
    __m256i blended = _mm256_or_si256(_mm256_packus_epi16(parts[0], parts[1]), opaque);
    // In a mixed group the opaque pixels also went through the arithmetic, which leaves a 255 at
    // 254, so the source replaces them.
    if (!modulated) blended = _mm256_blendv_epi8(blended, s, solid);
    // Clear pixels get the target back whole: unmodulated, 200 * 255 >> 8 would have darkened a
    // channel to 199.
    blended = _mm256_blendv_epi8(blended, d, clear);
    _mm256_storeu_si256(at, blended);
  }
  return x;
}

}  // namespace

void UseWideBlending(bool on) { wideKernels = on && HasAvx2(); }
bool WideBlending() { return wideKernels; }
#else
void UseWideBlending(bool) {}
bool WideBlending() { return false; }
#endif

void BlendPixels(void* dst, int dstPitch, const void* src, int srcPitch, int w, int h, uint32_t modulation) {
  if (!dst || !src || w <= 0 || h <= 0 || (modulation >> 24) == 0) return;
  const bool modulated = modulation != 0xFFFFFFFFu;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(0xFF000000u);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i m = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(modulation)), zero);
#endif
  for (int y = 0; y < h; ++y) {
    uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + static_cast<long>(y) * dstPitch);
    const uint32_t* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src) + static_cast<long>(y) * srcPitch);
    int x = 0;
#if defined(IDIOM_WIDE_BLEND)
    // The count is a multiple of eight, so the next loop has at most one group of four left: a
    // width of 47 splits into 40, 4 and 3. With the flag off that loop starts at 0.
    if (wideKernels) x = BlendRowWide(out, in, w, modulation);
#endif
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      const __m128i alphas = _mm_and_si128(s, opaque);
      const __m128i clear = _mm_cmpeq_epi32(alphas, zero);
      if (_mm_movemask_epi8(clear) == 0xFFFF) continue;  // nothing to blend (most of a line of text)
      __m128i* at = reinterpret_cast<__m128i*>(out + x);
      const __m128i solid = _mm_cmpeq_epi32(alphas, opaque);
      if (!modulated && _mm_movemask_epi8(solid) == 0xFFFF) {
        _mm_storeu_si128(at, s);
        continue;
      }
      const __m128i d = _mm_loadu_si128(at);
      __m128i parts[2];
      for (int half = 0; half < 2; ++half) {
        __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        if (modulated) {
          s16 = Div255(_mm_mullo_epi16(s16, m));
          const __m128i a = SpreadAlpha(s16);
          parts[half] = _mm_add_epi16(Div255(_mm_mullo_epi16(s16, a)), Div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a))));
        } else {
          const __m128i a = SpreadAlpha(s16);
          parts[half] = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8),
                                      _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), 8));
        }
      }
      __m128i blended = _mm_or_si128(_mm_packus_epi16(parts[0], parts[1]), opaque);
      // SSE2 has no blend instruction, so the masks pick whole pixels with and, andnot and or.
      if (!modulated) blended = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, blended));
      blended = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
      _mm_storeu_si128(at, blended);
    }
#endif
    if (modulated)
      for (; x < w; ++x) out[x] = BlendOneModulated(in[x], out[x], modulation);
    else
      for (; x < w; ++x) out[x] = BlendOne(in[x], out[x]);
  }
}

}  // namespace engine::sdl
