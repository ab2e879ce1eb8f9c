#pragma once
// One gift a calendar day (UTC): when the scene starts and a day has passed since the last gift,
// the popup "daily_gift" opens and the player picks a box. The date of the last gift is kept in
// the save file's section "daily_gift_manager".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/singleton_component.h"
#include "engine/core/time.h"
#include "engine/json/json.h"
#include "games/tavolin/save/saveable.h"

namespace Tavolin::Tilefind {

struct GiftSetting;

struct GiftInfo {
  std::string giftId;     // "coin" for coins, otherwise a hint id
  int32_t giftAmount = 0;
  std::string giftImage;  // a picture's name in the picture library, shown in the opened box
};

// The gifts of the settings, each with its picture ("coin" or "hint_ID").
std::vector<GiftInfo> GiftInfosFromSettings(const std::vector<GiftSetting>& gifts);

// "YYYYMMDD" for a date; ParseGiftTimestamp reads it back (nothing for any other text).
std::string GiftTimestamp(const engine::CalendarDate& date);
std::optional<engine::CalendarDate> ParseGiftTimestamp(const std::string& text);

class DailyGiftManager : public engine::ComponentOf<DailyGiftManager, engine::SingletonComponent<DailyGiftManager>>,
                         public ISaveable {
 public:
  static constexpr const char* kTypeName = "DailyGiftManager";
  static constexpr const char* kPopupId = "daily_gift";
  DailyGiftManager() = default;
  // Copies the configuration; the copy reads its own stamp when created.
  DailyGiftManager(const DailyGiftManager& o)
      : ComponentOf(o), ISaveable(o), giftInfos(o.giftInfos), debugShowPopup(o.debugShowPopup) {}

  std::vector<GiftInfo> giftInfos;
  bool debugShowPopup = false;  // development builds only

  // The UTC date of the last gift, "YYYYMMDD"; empty when no gift can be dated.
  const std::string& lastGiftTimestamp() const { return lastGiftTimestamp_; }
  // A day or more has passed since the stamped date's midnight (UTC).
  bool IsGiftDue() const;
  // Chooses a gift (every entry equally likely), credits it through the game manager and stamps
  // today. Nothing (logged, no stamp) when there are no gifts.
  std::optional<GiftInfo> PickGift();

  std::string SaveId() const override { return "daily_gift_manager"; }
  engine::json::Value Save() override;

  void OnStart() override;

 protected:
  void OnSingletonCreated() override;

 private:
  std::string lastGiftTimestamp_;
  engine::Random random_{0};  // reseeded from the runtime at creation
};

}  // namespace Tavolin::Tilefind
