#pragma once
// The games' seeded generator. The stream is the standard's 32-bit Mersenne Twister (fully
// specified, so the same on every standard library); the draws from it are our own code, so a
// seed deals the same on every compiler and machine. The draws are the ones GNU libstdc++ makes
// for uniform_int_distribution<int> and uniform_real_distribution<float/double> over a 32-bit
// Mersenne Twister, so deals seeded before the games moved to this class stay the same.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  // Seeded from the system's entropy source.
  Random();
  explicit Random(uint32_t seed) : engine_(seed) {}

  void Seed(uint32_t seed) { engine_.seed(seed); }
  // The next raw 32-bit value of the stream.
  uint32_t NextU32() { return static_cast<uint32_t>(engine_()); }
  // A uniform integer in [from, toExclusive); `from` when the range is empty.
  int Range(int from, int toExclusive);
  // A uniform value in [0, 1): one stream value for a float, two for a double.
  float Value01f();
  double Value01();

 private:
  std::mt19937 engine_;
};

}  // namespace engine
