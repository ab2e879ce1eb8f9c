#include "engine/core/random.h"

#include <cmath>

namespace engine {

Random::Random() : engine_(std::random_device{}()) {}

int Random::Range(int from, int toExclusive) {
  if (toExclusive <= from) return from;
  // Multiply-and-shift with rejection (Lemire): the top 32 bits of value × range are uniform
  // once the low products under 2^32 mod range are thrown back.
  const uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(toExclusive) - from);
  uint64_t product = static_cast<uint64_t>(NextU32()) * range;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < range) {
    const uint32_t threshold = static_cast<uint32_t>(-range) % range;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextU32()) * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(from) + static_cast<int64_t>(product >> 32));
}

float Random::Value01f() {
  float value = static_cast<float>(NextU32()) / 4294967296.f;
  // Rounding can reach 1; the range is half-open.
  return value >= 1.f ? std::nextafter(1.f, 0.f) : value;
}

double Random::Value01() {
  double sum = static_cast<double>(NextU32());
  sum += static_cast<double>(NextU32()) * 4294967296.0;
  double value = sum / 18446744073709551616.0;
  return value >= 1.0 ? std::nextafter(1.0, 0.0) : value;
}

}  // namespace engine
