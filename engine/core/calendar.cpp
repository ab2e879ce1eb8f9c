#include "engine/core/time.h"

namespace engine {

CalendarDate UtcDateOf(int64_t wallClockMs) {
  // Whole days since the epoch, rounding down for readings before it.
  int64_t days = wallClockMs / 86400000;
  if (wallClockMs % 86400000 < 0) --days;
  // Days to a civil date (era-based conversion of the proleptic Gregorian calendar).
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

}  // namespace engine
