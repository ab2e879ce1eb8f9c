/*
 * Compares the portable conversions with the standard library's own, which serve as the reference.
 * Writing is compared as exact text, over chosen edge values and then random ones; reading is
 * compared by error code, stopping position and value. The reference calls std::to_chars and
 * std::from_chars directly, so these tests need a library that has the floating-point forms.
 */
#include "engine/core/number_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace engine {
namespace {

template <typename T>
std::string Library(T v, std::chars_format form) {
  // Large enough for the longest cases: 5e-324 in fixed form takes 326 characters.
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, form);
  return std::string(buf, r.ptr);
}
template <typename T>
std::string Portable(T v, std::chars_format form) {
  char buf[512];
  auto r = PortableFloatToChars(buf, buf + sizeof buf, v, form);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// The web build writes numbers into save files with the portable forms: they must be the
// library's text exactly, or files would differ between the desktop and the browser.
TEST(NumberChars, PortableShortestFormsMatchTheLibrary) {
  // Picked to reach each layout: both zeros, whole numbers, a point inside the digits, leading
  // zeros, and the ends of the range.
  const double doubles[] = {0.0, -0.0, 1.0, -1.5, 0.1, 0.3, 1e-5, 1.25e-7, 123456789.0, 1e21, 1e300,
                            5e-324, std::numeric_limits<double>::max(), 2.0 / 3.0, 100.0, 0.0001, 4.35};
  for (double d : doubles) {
    EXPECT_EQ(Portable(d, std::chars_format::fixed), Library(d, std::chars_format::fixed)) << d;
    EXPECT_EQ(Portable(d, std::chars_format::scientific), Library(d, std::chars_format::scientific)) << d;
  }
  const float floats[] = {0.f, 0.1f, -2.75f, 1e-5f, 16.6667f, 3.4e38f, 1.17549435e-38f, 1080.f, 0.333333f};
  for (float f : floats) {
    EXPECT_EQ(Portable(f, std::chars_format::fixed), Library(f, std::chars_format::fixed)) << f;
    EXPECT_EQ(Portable(f, std::chars_format::scientific), Library(f, std::chars_format::scientific)) << f;
  }
  // A fixed seed repeats the same values on every run, so a failure can be reproduced.
  std::mt19937_64 gen(7);
  for (int i = 0; i < 2000; ++i) {
    uint64_t bits = gen();
    double d;
    // Random bits spread over all exponents, which a uniform range of numbers would hardly do;
    // infinities and NaNs are skipped.
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(Portable(d, std::chars_format::scientific), Library(d, std::chars_format::scientific));
    float f = static_cast<float>(std::uniform_real_distribution<double>(-1e6, 1e6)(gen));
    ASSERT_EQ(Portable(f, std::chars_format::fixed), Library(f, std::chars_format::fixed));
  }
}

TEST(NumberChars, PortableReadingMatchesTheLibrary) {
  struct Case {
    const char* text;
  };
  // Mixes whole reads, partial ones such as "3.5abc", which stops after three characters, and
  // texts refused outright.
  const Case cases[] = {{"12"}, {"-3.5"}, {"1e3"}, {"0x10"}, {"+1"}, {" 1"}, {""}, {"-"}, {"."}, {"1e"},
                        {"inf"}, {"-Infinity"}, {"nan"}, {"1e999"}, {"3.5abc"}, {".5"}, {"abc"}};
  for (const Case& c : cases) {
    const char* b = c.text;
    const char* e = b + std::strlen(b);
    double lib = -7, mine = -7;
    auto rl = std::from_chars(b, e, lib);
    auto rm = PortableFloatFromChars(b, e, mine);
    EXPECT_EQ(rm.ec, rl.ec) << c.text;
    // Positions are compared for range errors too, so "1e999" must stop at the same place in both.
    if (rl.ec != std::errc::invalid_argument) {
      EXPECT_EQ(rm.ptr - b, rl.ptr - b) << c.text;
    }
    // lib == lib is false only for NaN, which would fail the equality check even when both sides
    // read it correctly.
    if (rl.ec == std::errc() && lib == lib) {
      EXPECT_EQ(mine, lib) << c.text;
    }
  }
}

}  // namespace
}  // namespace engine
