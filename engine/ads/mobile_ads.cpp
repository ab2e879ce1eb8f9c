/*
 * Decides how each load and show of an ad unit turns out and posts the results to the ads thread.
 * One mutex guards the settings, random generator, forced outcomes, counters, screen measures and
 * banner list; the state flags are atomics instead. RequestLoad settles its answer at once under
 * the lock, and only the delivery waits for the delay. Where a forced outcome is queued for a unit
 * it is used up first, in order, and otherwise a random roll against the unit's rates decides.
 */
#include "engine/ads/mobile_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/banner_view.h"

namespace engine::ads {

std::string AdError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

std::string ResponseInfo::ToString() const { return "{ ResponseId: " + responseId + ", AdSource: " + adSource + " }"; }

AdSize AdSize::AnchoredAdaptive(int widthDp, Orientation orientation) {
  // The usual banner shape for that width: about 1/6.4 of it in portrait, 1/12 in landscape,
  // kept within the heights banners come in.
  int w = std::max(widthDp, 0);
  double ratio = orientation == Orientation::Portrait ? 6.4 : 12.0;
  // At 360 wide, portrait gives 56.25, rounded to 56; landscape gives 30, which the clamp below
  // raises to 32. At 1000 wide in portrait, 156 is cut to 90.
  int h = static_cast<int>(std::lround(w / ratio));
  h = std::clamp(h, orientation == Orientation::Portrait ? 50 : 32, 90);
  return {w, h, Type::AnchoredAdaptive};
}

MobileAds::MobileAds(AdsSettings settings) : settings_(std::move(settings)), random_(settings_.seed.value_or(1)) {}

MobileAds::~MobileAds() { Shutdown(); }

void MobileAds::Shutdown() {
  // Set before the thread is stopped, so CanShowAd already answers false while the stop is under
  // way.
  shutDown_ = true;
  thread_.Stop();
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onInitialized) {
  // The exchange lets only the first call see false. Later calls still get their callback, with
  // the other description, and initialized_ turns true only when a posted task runs.
  bool already = initializing_.exchange(true);
  Post([this, already, cb = std::move(onInitialized)] {
    initialized_ = true;
    InitializationStatus status;
    status.description = already ? "already initialised" : "house ads ready";
    if (cb) cb(status);
  });
}

void MobileAds::SetRequestConfiguration(RequestConfiguration configuration) {
  std::lock_guard lock(mutex_);
  requestConfiguration_ = std::move(configuration);
}

RequestConfiguration MobileAds::GetRequestConfiguration() const {
  std::lock_guard lock(mutex_);
  return requestConfiguration_;
}

float MobileAds::GetDeviceScale() const {
  std::lock_guard lock(mutex_);
  return deviceScale_;
}

void MobileAds::SetDeviceScale(float scale) {
  std::lock_guard lock(mutex_);
  // Zero and negative scales become 1, which also keeps the division in SizeInPixels from dividing
  // by zero.
  deviceScale_ = scale > 0 ? scale : 1;
}

void MobileAds::SetScreenSize(int widthPixels, int heightPixels) {
  std::lock_guard lock(mutex_);
  screenWidth_ = std::max(widthPixels, 1);
  screenHeight_ = std::max(heightPixels, 1);
}

Orientation MobileAds::CurrentOrientation() const {
  std::lock_guard lock(mutex_);
  // A square screen counts as portrait.
  return screenWidth_ > screenHeight_ ? Orientation::Landscape : Orientation::Portrait;
}

void MobileAds::SizeInPixels(const AdSize& size, float& width, float& height) const {
  std::lock_guard lock(mutex_);
  float heightDp = static_cast<float>(size.height);
  if (size.type == AdSize::Type::Smart) {
    // Height by the screen's height: short screens get the slim banner.
    float screenDp = screenHeight_ / deviceScale_;
    // A 1920 pixel high screen at scale 3 is 640 units high, so the banner is 50 units, or 150
    // pixels; at scale 2 it is 960 units high and gets 90, or 180 pixels.
    heightDp = screenDp <= 400 ? 32.f : screenDp <= 720 ? 50.f : 90.f;
  }
  width = size.width == AdSize::kFullWidth ? static_cast<float>(screenWidth_) : size.width * deviceScale_;
  height = heightDp * deviceScale_;
}

AdsSettings MobileAds::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void MobileAds::SetSettings(AdsSettings settings) {
  std::lock_guard lock(mutex_);
  settings_ = std::move(settings);
  // Reseeding restarts the random sequence, so setting the same settings again repeats the same
  // rolls. Forced outcomes stay queued.
  random_.Seed(settings_.seed.value_or(1));
}

void MobileAds::ForceNextLoad(const std::string& unitId, LoadOutcome outcome) {
  std::lock_guard lock(mutex_);
  forcedLoads_[unitId].push_back(outcome);
}

void MobileAds::ForceNextShow(const std::string& unitId, ShowOutcome outcome) {
  std::lock_guard lock(mutex_);
  forcedShows_[unitId].push_back(outcome);
}

void MobileAds::ClearForcedOutcomes() {
  std::lock_guard lock(mutex_);
  forcedLoads_.clear();
  forcedShows_.clear();
}

int MobileAds::LoadRequests(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  auto it = loadRequests_.find(unitId);
  return it == loadRequests_.end() ? 0 : it->second;
}

void MobileAds::RequestLoad(const std::string& unitId, const AdRequest& request,
                            std::function<void(const LoadAnswer&)> deliver) {
  LoadAnswer answer;
  double delay = 0;
  {
    std::lock_guard lock(mutex_);
    // Counted before any check, so requests refused for disabled ads or an empty identifier count
    // too.
    ++loadRequests_[unitId];
    const UnitBehaviour& unit = settings_.ForUnit(unitId);
    delay = unit.loadDelay;
    LoadOutcome outcome = LoadOutcome::Fill;
    auto forced = forcedLoads_.find(unitId);
    if (!settings_.adsEnabled) {
      answer.error = {AdError::kAdsDisabled, "Ads are switched off."};
      delay = 0;
    } else if (unitId.empty()) {
      answer.error = {AdError::kInvalidRequest, "Invalid request: no ad unit identifier."};
      delay = 0;
    } else {
      // Reached only with ads on and an identifier given, so a refused request leaves the forced
      // outcome queued for a later one. Using a forced outcome draws no random number.
      if (forced != forcedLoads_.end() && !forced->second.empty()) {
        outcome = forced->second.front();
        forced->second.pop_front();
      } else {
        outcome = random_.Value01() < unit.fillRate ? LoadOutcome::Fill
                                                                                          : LoadOutcome::NoFill;
      }
      switch (outcome) {
        case LoadOutcome::Fill: {
          answer.filled = true;
          // Counts fills only: the first two fills of unit "a" get "a#1" and "a#2", even with a
          // failed load between them.
          int n = ++servedCount_[unitId];
          answer.response.responseId = unitId + "#" + std::to_string(n);
          answer.response.adSource = request.nonPersonalized ? "house ads (non-personalised)" : "house ads";
          break;
        }
        case LoadOutcome::NoFill: answer.error = {AdError::kNoFill, "No fill."}; break;
        case LoadOutcome::NetworkError: answer.error = {AdError::kNetwork, "Network error."}; break;
      }
    }
  }
  // Posted after the lock is released, with the answer copied in, so settings changed during the
  // delay no longer affect it.
  Post([deliver = std::move(deliver), answer] { deliver(answer); }, delay);
}

ShowOutcome MobileAds::DecideShow(const std::string& unitId) {
  std::lock_guard lock(mutex_);
  auto forced = forcedShows_.find(unitId);
  if (forced != forcedShows_.end() && !forced->second.empty()) {
    ShowOutcome o = forced->second.front();
    forced->second.pop_front();
    return o;
  }
  double failure = settings_.ForUnit(unitId).failureRate;
  // With a failure rate of 0.25, a roll of 0.1 fails to open and one of 0.6 opens.
  return random_.Value01() < failure ? ShowOutcome::FailToOpen : ShowOutcome::Open;
}

Reward MobileAds::RewardFor(const std::string& unitId) const {
  std::lock_guard lock(mutex_);
  const UnitBehaviour& unit = settings_.ForUnit(unitId);
  return {unit.rewardType, unit.rewardAmount};
}

void MobileAds::AddBanner(const std::shared_ptr<BannerView>& banner) {
  std::lock_guard lock(mutex_);
  // Pruning on each add keeps entries of released banners from piling up; the rest keep their
  // creation order.
  std::erase_if(banners_, [](const auto& w) { return w.expired(); });
  banners_.push_back(banner);
}

// Returns shared pointers, so the listed banners stay alive while the caller holds the list. Those
// destroyed but still referenced elsewhere are left out.
std::vector<std::shared_ptr<BannerView>> MobileAds::Banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  std::lock_guard lock(mutex_);
  for (const auto& w : banners_)
    if (auto b = w.lock(); b && !b->IsDestroyed()) out.push_back(std::move(b));
  return out;
}

}  // namespace engine::ads
