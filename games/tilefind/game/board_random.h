#pragma once
// The board creator's seeded generator: the core generator every game draws from, so a seed
// gives the same board on every run, compiler and machine.
#include <cstdint>

#include "engine/core/random.h"

namespace Tavolin::Tilefind {

class BoardRandom {
 public:
  // Seed 0 takes a seed from the system's entropy source.
  explicit BoardRandom(int32_t seed);
  // Uniform integer in [from, to); `from` when the range is empty.
  int32_t Range(int32_t from, int32_t to) { return random_.Range(from, to); }

 private:
  engine::Random random_;
};

}  // namespace Tavolin::Tilefind
