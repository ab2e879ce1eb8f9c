#pragma once
// How the mobile ads layer behaves: read from content/settings (ads.txt), changeable by tests.
//
//   ads_enabled = true                 # false: every load fails, nothing is shown
//   ad_duration = 5                    # seconds a full-screen ad stays up
//   default_fill_rate = 1              # chance that a load returns an ad (else "No fill.")
//   default_load_delay = 1             # seconds from a load request to its answer
//   default_failure_rate = 0           # chance that a shown full-screen ad fails to open
//   unit.<unit id>.fill_rate = 0.5     # the same three per ad unit
//   unit.<unit id>.reward_type = 提示   # rewarded units: what the reward is and how much
//   unit.<unit id>.reward_amount = 1
//   ads_seed = 1                       # fixes the layer's random outcomes (default: from the run)
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {
class AppSettings;
}

namespace engine::ads {

struct UnitBehaviour {
  double fillRate = 1;
  double loadDelay = 1;     // seconds
  double failureRate = 0;   // of opening a shown full-screen ad
  std::string rewardType = "reward";
  double rewardAmount = 1;
};

struct AdsSettings {
  bool adsEnabled = true;
  double adDuration = 5;  // seconds
  // Seed of the layer's random outcomes; unset: drawn from the run when the layer is installed
  // (so fixed only when the run is seeded, --seed).
  std::optional<uint32_t> seed;
  UnitBehaviour defaults;
  std::map<std::string, UnitBehaviour> units;

  const UnitBehaviour& ForUnit(const std::string& unitId) const {
    auto it = units.find(unitId);
    return it == units.end() ? defaults : it->second;
  }

  // Values out of range (rates outside 0..1, negative times) are logged and clamped.
  static AdsSettings FromAppSettings(const AppSettings& settings);
};

}  // namespace engine::ads
