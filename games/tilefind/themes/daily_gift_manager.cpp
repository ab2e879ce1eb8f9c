/*
 * Decides whether the player is owed a daily gift, opens the popup for it and credits the one
 * drawn. The whole state is one UTC date stamp: creation sets it to today and then lets the save
 * section replace it, OnStart compares it with the clock, and PickGift moves it on to today.
 * Creation must therefore come before OnStart. An empty stamp means no gift yet and makes one due
 * at once.
 */
#include "games/tilefind/themes/daily_gift_manager.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tilefind/data/game_settings.h"
#include "games/tilefind/progress/game_manager.h"

namespace Tavolin::Tilefind {
using engine::json::Value;

namespace {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table unchecked.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
  // Counts years from March, so a leap day falls at the end of the year and needs no special case.
  // January and February belong to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 to round down: year -1
  // gives era -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year becomes 1969, era 4, year of era 369 and day of year 306. That makes
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

}  // namespace

std::vector<GiftInfo> GiftInfosFromSettings(const std::vector<GiftSetting>& gifts) {
  std::vector<GiftInfo> out;
  for (const GiftSetting& g : gifts) out.push_back({g.giftId, g.giftAmount, g.giftId == "coin" ? "coin" : "hint_" + g.giftId});
  return out;
}

std::string GiftTimestamp(const engine::CalendarDate& date) {
  char buf[16];
  // The remainders hold each field to its width, so the text is eight digits and fits the buffer.
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year % 10000, date.month % 100, date.day % 100);
  return buf;
}

std::optional<engine::CalendarDate> ParseGiftTimestamp(const std::string& text) {
  if (text.size() != 8) return std::nullopt;
  // With digits only, the std::stoi calls below cannot throw.
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  engine::CalendarDate d;
  d.year = std::stoi(text.substr(0, 4));
  d.month = std::stoi(text.substr(4, 2));
  d.day = std::stoi(text.substr(6, 2));
  // The month is tested first because DaysInMonth relies on it. "20230229" is refused, "20240229"
  // accepted.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
  return d;
}

void DailyGiftManager::OnSingletonCreated() {
  random_.Seed(runtime().NextRandomSeed());
  // Set before the save is looked at, so both early returns below leave today's date in place.
  lastGiftTimestamp_ = GiftTimestamp(runtime().UtcToday());  // a new player gets no gift today
  SaveManager* save = SaveManager::Exists(runtime()) ? SaveManager::Instance(runtime())
                                                     : runtime().FindComponent<SaveManager>(true);
  if (!save) return;
  save->Register(*this);
  std::optional<Value> section = save->LoadSave(*this);
  if (!section) return;
  const std::string stamp = (*section)["timestamp"].AsString();
  if (ParseGiftTimestamp(stamp)) {
    lastGiftTimestamp_ = stamp;
  } else {
    // Not a date this manager wrote: count it as no gift yet, so one is offered now.
    engine::Log::Warning("[DailyGiftManager] The saved gift timestamp \"" + stamp +
                         "\" is not a date; counting it as no gift yet");
    lastGiftTimestamp_.clear();
  }
}

Value DailyGiftManager::Save() {
  Value v = Value::Object();
  v.Set("timestamp", Value(lastGiftTimestamp_));
  return v;
}

bool DailyGiftManager::IsGiftDue() const {
  std::optional<engine::CalendarDate> stamped = ParseGiftTimestamp(lastGiftTimestamp_);
  if (!stamped) return true;  // no gift yet
  const int64_t midnightMs = DaysFromCivil(stamped->year, stamped->month, stamped->day) * kDayMs;
  // Measured from the stamped day's midnight, not from the moment of the gift: one taken at 23:50
  // UTC makes the next due ten minutes later. A stamp in the future is not due.
  return runtime().NowMs() - midnightMs >= kDayMs;
}

void DailyGiftManager::OnStart() {
  // The debug flag skips the date check but not the checks for gifts and a popup manager.
  const bool forced = debugShowPopup && runtime().developmentBuild();
  if (!forced && !IsGiftDue()) return;
  if (giftInfos.empty()) {
    engine::Log::Error("[DailyGiftManager] There are no gifts to offer");
    return;
  }
  PopupManager* popups = PopupManager::Exists(runtime()) ? PopupManager::Instance(runtime())
                                                         : runtime().FindComponent<PopupManager>(true);
  if (!popups) {
    engine::Log::Error("[DailyGiftManager] There is no popup manager to show the daily gift");
    return;
  }
  popups->Show(kPopupId);
}

std::optional<GiftInfo> DailyGiftManager::PickGift() {
  if (giftInfos.empty()) {
    engine::Log::Error("[DailyGiftManager] PickGift: there are no gifts to pick from");
    return std::nullopt;
  }
  // Each entry has the same chance, so a gift listed twice is drawn twice as often.
  const GiftInfo gift = giftInfos[static_cast<size_t>(random_.Range(0, static_cast<int>(giftInfos.size())))];
  GameManager* game = GameManager::Exists(runtime()) ? GameManager::Instance(runtime())
                                                     : runtime().FindComponent<GameManager>(true);
  if (!game) {
    engine::Log::Error("[DailyGiftManager] PickGift: there is no game manager to credit the gift");
  } else if (gift.giftId == "coin") {
    game->AddCoins(gift.giftAmount, false);  // the popup's coin flight counts the display up
  } else {
    game->AddHint(gift.giftId, gift.giftAmount);
  }
  // Only the member changes here; it reaches the save file when Save() is next called.
  lastGiftTimestamp_ = GiftTimestamp(runtime().UtcToday());
  return gift;
}

}  // namespace Tavolin::Tilefind
