#pragma once
// Frame time, the fixed step and the global time scale. Time enters the runtime in one place
// (Runtime::Step); the wall clock can be replaced by tests.
#include <cstdint>
#include <functional>

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  float timeScale = 1;          // 0 stops scaled waits, delayed calls and fixed steps
  float fixedDeltaTime = 0.02f;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // real seconds since start
  double fixedTime = 0;         // scaled time of the last fixed step
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// Milliseconds since 1970-01-01 UTC.
using WallClock = std::function<int64_t()>;
int64_t SystemWallClockMs();

// A day of the proleptic Gregorian calendar.
struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  bool operator==(const CalendarDate&) const = default;
};
// The UTC calendar date of a wall-clock reading (milliseconds since 1970-01-01 UTC; earlier
// readings count backwards).
CalendarDate UtcDateOf(int64_t wallClockMs);

}  // namespace engine
