#pragma once
// The board creator's pseudo-random generator (xoshiro256** seeded through SplitMix64). Our own
// algorithm, so a seed gives the same sequence on every run, compiler and machine.
#include <cstdint>

namespace Tavolin::Tilefind {

class BoardRandom {
 public:
  // Seed 0 takes a seed from the clock and the system's entropy source.
  explicit BoardRandom(int32_t seed);
  uint64_t Next();
  // Uniform integer in [from, to); `from` when the range is empty.
  int32_t Range(int32_t from, int32_t to);

 private:
  uint64_t s_[4];
};

}  // namespace Tavolin::Tilefind
