#pragma once
// The scramble scenes' interstitial from the ads layer, behind the controller's slot.
#include <memory>

#include "games/jumbla/interstitial_seam.h"

namespace Jumbla {

// The app setting that holds the scramble game's interstitial unit identifier.
inline constexpr const char* kInterstitialUnitSetting = "jumbla_interstitial_unit";

std::shared_ptr<InterstitialSlot> MakeAdsInterstitial();

}  // namespace Jumbla
