/*
 * Builds an AdsSettings from the app's settings, with the struct's initial values as fallbacks.
 * The defaults are read first and copied for each named unit, so a unit's keys override only the
 * fields they name. Rates and times are clamped with a warning, while reward type and amount are
 * taken as given.
 */
#include "engine/ads/ads_settings.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/app_settings.h"

namespace engine::ads {

namespace {
double Clamped(const std::string& key, double value, double lo, double hi) {
  if (value >= lo && value <= hi) return value;
  double c = std::clamp(value, lo, hi);
  Log::Warning("[MobileAds] Setting '" + key + "' is out of range; using " + std::to_string(c));
  return c;
}
double Rate(const AppSettings& s, const std::string& key, double fallback) {
  return Clamped(key, s.GetDouble(key, fallback), 0, 1);
}
// The ceiling is an hour: 5000 becomes 3600, and -1 becomes 0.
double Seconds(const AppSettings& s, const std::string& key, double fallback) {
  return Clamped(key, s.GetDouble(key, fallback), 0, 3600);
}
// The values already in `u` are the fallbacks, so it must be filled in before the call.
void ReadUnit(const AppSettings& s, const std::string& prefix, UnitBehaviour& u) {
  u.fillRate = Rate(s, prefix + "fill_rate", u.fillRate);
  u.loadDelay = Seconds(s, prefix + "load_delay", u.loadDelay);
  u.failureRate = Rate(s, prefix + "failure_rate", u.failureRate);
  u.rewardType = s.GetString(prefix + "reward_type", u.rewardType);
  u.rewardAmount = s.GetDouble(prefix + "reward_amount", u.rewardAmount);
}
}  // namespace

AdsSettings AdsSettings::FromAppSettings(const AppSettings& s) {
  AdsSettings out;
  out.adsEnabled = s.GetBool("ads_enabled", out.adsEnabled);
  out.adDuration = Seconds(s, "ad_duration", out.adDuration);
  // Has is asked first so that a missing key leaves the seed unset instead of fixing it at 1.
  if (s.Has("ads_seed")) out.seed = static_cast<uint32_t>(s.GetInt("ads_seed", 1));
  ReadUnit(s, "default_", out.defaults);
  // Every unit named in a "unit.<id>.<field>" key starts from the defaults.
  const std::string unitPrefix = "unit.";
  for (const auto& [key, value] : s.values()) {
    if (key.compare(0, unitPrefix.size(), unitPrefix) != 0) continue;
    // The last dot ends the id, so an id may contain dots: "unit.a.b.fill_rate" gives "a.b".
    size_t dot = key.rfind('.');
    // Skips keys without an id: in "unit.fill_rate" the last dot is the prefix's own, at 4, and in
    // "unit..x" it is at 5.
    if (dot <= unitPrefix.size()) continue;
    std::string id = key.substr(unitPrefix.size(), dot - unitPrefix.size());
    // The first key met for a unit reads all its fields, so its other keys have nothing to add.
    if (out.units.count(id)) continue;
    UnitBehaviour u = out.defaults;
    ReadUnit(s, unitPrefix + id + ".", u);
    out.units[id] = u;
  }
  return out;
}

}  // namespace engine::ads
