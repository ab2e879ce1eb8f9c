#include "games/tilefind/themes/daily_gift_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "games/tilefind/data/game_settings.h"

namespace Tavolin::Tilefind {

std::vector<GiftInfo> GiftInfosFromSettings(const std::vector<GiftSetting>& gifts) {
  std::vector<GiftInfo> out;
  for (const GiftSetting& g : gifts) out.push_back({g.giftId, g.giftAmount, g.giftId == "coin" ? "coin" : "hint_" + g.giftId});
  return out;
}

std::string GiftTimestamp(const engine::CalendarDate&) { return {}; }
std::optional<engine::CalendarDate> ParseGiftTimestamp(const std::string&) { return std::nullopt; }

bool DailyGiftManager::IsGiftDue() const { return false; }
std::optional<GiftInfo> DailyGiftManager::PickGift() { return std::nullopt; }
engine::json::Value DailyGiftManager::Save() { return engine::json::Value::Object(); }
void DailyGiftManager::OnStart() {}
void DailyGiftManager::OnSingletonCreated() {}

}  // namespace Tavolin::Tilefind
