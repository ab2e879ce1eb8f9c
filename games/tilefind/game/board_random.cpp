#include "games/tilefind/game/board_random.h"

#include <chrono>
#include <random>

namespace Tavolin::Tilefind {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

BoardRandom::BoardRandom(int32_t seed) {
  uint64_t x;
  if (seed != 0) {
    x = static_cast<uint64_t>(static_cast<uint32_t>(seed));
  } else {
    std::random_device rd;
    x = (static_cast<uint64_t>(rd()) << 32) ^ rd() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  for (uint64_t& s : s_) s = SplitMix(x);
}

uint64_t BoardRandom::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int32_t BoardRandom::Range(int32_t from, int32_t to) {
  if (to <= from) return from;
  uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(to) - from);
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - (UINT64_MAX % n);
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return static_cast<int32_t>(from + static_cast<int64_t>(r % n));
}

}  // namespace Tavolin::Tilefind
