#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace engine {
namespace {

// Fixed values of our own draws: a seed deals the same on every compiler and library.
TEST(Random, SeededDrawsAreFixed) {
  Random small(1);
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(small.Range(0, 10));
  EXPECT_EQ(got, (std::vector<int>{4, 9, 7, 9, 0, 1}));

  Random wide(2024);
  got.clear();
  for (int i = 0; i < 4; ++i) got.push_back(wide.Range(-5, 1000000));
  EXPECT_EQ(got, (std::vector<int>{588012, 757152, 699107, 738745}));

  Random floats(7);
  EXPECT_FLOAT_EQ(floats.Value01f(), 0.0763082877f);
  EXPECT_FLOAT_EQ(floats.Value01f(), 0.227339074f);
  Random doubles(7);
  EXPECT_DOUBLE_EQ(doubles.Value01(), 0.22733907496470684);
  EXPECT_DOUBLE_EQ(doubles.Value01(), 0.31897222781086315);

  // The stream itself is the standard's: its 10000th value from the default seed is fixed.
  Random stream(5489);
  uint32_t last = 0;
  for (int i = 0; i < 10000; ++i) last = stream.NextU32();
  EXPECT_EQ(last, 4123659995u);
}

TEST(Random, RangeStaysInsideAndReachesEveryValue) {
  struct Case {
    int from, toExclusive;
  };
  for (Case c : {Case{0, 1}, Case{0, 2}, Case{3, 10}, Case{-4, 4}, Case{0, 37}}) {
    Random r(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.from, c.toExclusive);
      ASSERT_GE(v, c.from);
      ASSERT_LT(v, c.toExclusive);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.toExclusive - c.from) << c.from << ".." << c.toExclusive;
  }
  Random r(1);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, UnitValuesStayBelowOne) {
  Random r(3);
  for (int i = 0; i < 10000; ++i) {
    float f = r.Value01f();
    ASSERT_GE(f, 0.f);
    ASSERT_LT(f, 1.f);
    double d = r.Value01();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

#ifdef __GLIBCXX__
// Deals seeded before the games drew from this class came from libstdc++'s distributions over
// std::mt19937; ours must give the very same values, draw for draw, for the ranges the games use
// (tile and card indices, shuffles) and for wide ones.
TEST(Random, DrawsMatchTheStandardLibraryOfThisMachine) {
  for (uint32_t seed : {1u, 2u, 7u, 99u, 12345u, 3000000000u}) {
    std::mt19937 reference(seed);
    Random ours(seed);
    for (int i = 0; i < 3000; ++i) {
      const int from = (i % 7) - 2;
      const int sizes[] = {1, 2, 3, 4, 5, 8, 12, 16, 20, 36, 1000, 1 << 20, 2147483600};
      const int size = sizes[i % 13];
      const int to = from + size > from ? from + size : from + 1;
      switch (i % 3) {
        case 0:
          ASSERT_EQ(ours.Range(from, to), std::uniform_int_distribution<int>(from, to - 1)(reference))
              << "seed " << seed << " draw " << i << " size " << size;
          break;
        case 1:
          ASSERT_EQ(ours.Value01f(), std::uniform_real_distribution<float>(0.f, 1.f)(reference))
              << "seed " << seed << " draw " << i;
          break;
        default:
          ASSERT_EQ(ours.Value01(), std::uniform_real_distribution<double>(0, 1)(reference))
              << "seed " << seed << " draw " << i;
          break;
      }
    }
    ASSERT_EQ(ours.NextU32(), static_cast<uint32_t>(reference()));
  }
}
#endif

}  // namespace
}  // namespace engine
