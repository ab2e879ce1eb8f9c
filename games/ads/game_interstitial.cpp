/*
 * Wraps one full-screen ad slot for a game: both constructors install log handlers,
 * RequestInterstitial hands the slot its owner and unit identifier, and ShowIfReady shows what the
 * slot holds.
 */
#include "games/ads/game_interstitial.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_settings.h"

using engine::Log;
namespace ads = engine::ads;

GameInterstitial::GameInterstitial(std::string unitSettingKey) : unitSettingKey_(std::move(unitSettingKey)) {
  SetHandlers();
}

// The slot is not copied, so it starts empty and needs its handlers set again.
GameInterstitial::GameInterstitial(const GameInterstitial& other)
    : unitId(other.unitId), unitSettingKey_(other.unitSettingKey_) {
  SetHandlers();
}

void GameInterstitial::SetHandlers() {
  slot_.handlers.onLoadFailed = [](const std::optional<ads::AdError>& error) {
    if (error) Log::Info("Interstitial ad failed to load with error: " + error->GetMessage());
    else Log::Info("Interstitial ad failed to load.");
  };
  slot_.handlers.onLoaded = [](ads::InterstitialAd&) { Log::Info("Interstitial ad loaded."); };
  // After the ad is shown (or fails to open) the slot loads the next one, as at start-up.
}

bool GameInterstitial::IsReady() const { return slot_.IsReady(); }

bool GameInterstitial::ShowIfReady() {
  // This check must come first, because held() is dereferenced next.
  if (!IsReady()) return false;
  slot_.held()->Show();
  return true;
}

void GameInterstitial::RequestInterstitial(engine::Component& owner) {
  // A non-empty result stays in unitId, so later requests skip the settings; a value set
  // beforehand wins.
  if (unitId.empty()) unitId = engine::AppSettings::Load(owner.runtime().resources()).GetString(unitSettingKey_);
  slot_.Load(owner, unitId);
}
