#pragma once
// The timed games' interstitial from the ads layer (games/ads' GameInterstitial) behind the
// controller's slot; each game names the app setting that holds its unit identifier.
#include <memory>
#include <string>

#include "games/timed/interstitial_slot.h"

namespace TimedGame {

std::unique_ptr<InterstitialSlot> MakeAdsInterstitial(std::string unitSettingKey);

}  // namespace TimedGame
