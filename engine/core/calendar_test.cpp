// The UTC calendar date of a wall-clock reading, read through the runtime's replaceable clock,
// and the development-build switch.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/testing/test_app.h"

namespace engine {
namespace {

TEST(UtcDate, DaysAroundEpochsLeapDaysAndCenturies) {
  struct Case {
    int64_t ms;
    CalendarDate date;
  } cases[] = {
      {0, {1970, 1, 1}},
      {86400000LL - 1, {1970, 1, 1}},
      {86400000LL, {1970, 1, 2}},
      {-1, {1969, 12, 31}},
      {951782400000LL, {2000, 2, 29}},   // a leap day in a year divisible by 400
      {951868800000LL, {2000, 3, 1}},
      {4107542400000LL, {2100, 3, 1}},   // 2100 is no leap year: 28 Feb is followed by 1 Mar
      {4107456000000LL, {2100, 2, 28}},
      {1798761599999LL, {2026, 12, 31}},  // the last millisecond of a year
      {1798761600000LL, {2027, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(UtcDateOf(c.ms), c.date) << c.ms;
}

TEST(UtcDate, TodayFollowsTheReplacedWallClock) {
  testing::TestApp app;
  int64_t now = 1798761599999LL;
  app.runtime().SetWallClock([&now] { return now; });
  EXPECT_EQ(app.runtime().UtcToday(), (CalendarDate{2026, 12, 31}));
  now += 1;
  EXPECT_EQ(app.runtime().UtcToday(), (CalendarDate{2027, 1, 1}));
}

TEST(DevelopmentBuild, FollowsTheBuildAndCanBeSwitchedPerRuntime) {
  testing::TestApp a, b;
  EXPECT_EQ(a.runtime().developmentBuild(), kDevelopmentBuild);
  a.runtime().SetDevelopmentBuild(!kDevelopmentBuild);
  EXPECT_NE(a.runtime().developmentBuild(), b.runtime().developmentBuild());
}

}  // namespace
}  // namespace engine
