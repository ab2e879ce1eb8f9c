/*
 * Runs the banner, interstitial and reward ads of one ad network. AdNetworkHandler holds the
 * common rules: its load and show calls check initialization, the enabled flags and, for
 * full-screen ads, the AdState, then pass the work to a Do method of the derived class.
 * LayerAdNetworkHandler does that work on the engine's ads layer and reports results through the
 * Notify methods, which log, update the state and fire the matching event. A full-screen ad moves
 * from None through Loading, Loaded, Showing and Shown back to None. Initialize has to come before
 * loading or showing.
 */
#include "games/tavolin/ads/ad_network_handler.h"

#include "engine/ads/banner_view.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/ads/mobile_ads.h"
#include "engine/ui/label.h"
#include "engine/core/main_thread.h"
#include "games/tavolin/utilities/logger.h"

namespace Tavolin {

const char* ToString(UserLocation v) {
  switch (v) {
    case UserLocation::InEEA: return "InEEA";
    case UserLocation::NotInEEA: return "NotInEEA";
    default: return "Unknown";
  }
}
const char* ToString(ConsentType v) {
  switch (v) {
    case ConsentType::Personalized: return "Personalized";
    case ConsentType::NonPersonalized: return "NonPersonalized";
    default: return "Unknown";
  }
}
// AdState::None has no case of its own and prints through the default branch.
const char* ToString(AdState v) {
  switch (v) {
    case AdState::Loading: return "Loading";
    case AdState::Loaded: return "Loaded";
    case AdState::Showing: return "Showing";
    case AdState::Shown: return "Shown";
    case AdState::Wait: return "Wait";
    default: return "None";
  }
}

AdNetworkHandler::AdNetworkHandler(engine::Component& owner, std::string networkId, AdNetworkConfig config)
    : owner_(owner), networkId_(std::move(networkId)), config_(std::move(config)) {}
AdNetworkHandler::~AdNetworkHandler() = default;

// The flag is not set here: DoInitialize must set isInitialized itself, or the load and show calls
// keep refusing and a second Initialize runs it again.
void AdNetworkHandler::Initialize() {
  if (isInitialized) return;
  DoInitialize();
}

// A status given before initialization is only stored, and the first ad requests then pick it up.
// The derived class is told only about a real change made after initialization.
void AdNetworkHandler::SetConsentStatus(ConsentType status) {
  if (status == consentStatus) return;
  consentStatus = status;
  if (isInitialized) ConsentStatusUpdated();
}

// Unlike the full-screen loads, this does not look at BannerAdState, so a call while a banner is
// loading or loaded starts a new load.
void AdNetworkHandler::LoadBannerAd() {
  if (!isInitialized) {
    Logger::LogError(LogTag(), "Cannot load banner ad, network handler has not been initialized");
  } else if (!bannerAdsEnabled) {
    Logger::LogError(LogTag(), "Cannot load banner ad, banner ads have not been selected for this ad network");
  } else {
    DoLoadBannerAd();
  }
}

void AdNetworkHandler::ShowBannerAd() {
  Logger::Log(LogTag(), "Showing banner ad");
  if (!isInitialized) {
    Logger::LogError(LogTag(), "Cannot show banner, network handler has not been initialized");
  } else if (!bannerAdsEnabled) {
    Logger::LogError(LogTag(), "Cannot show banner, banner ads have not been selected for this ad network");
  } else {
    DoShowBannerAd();
    // The event means the request was accepted and passed on. It fires even if no banner has
    // finished loading yet.
    OnBannerAdShown.Invoke();
  }
}

void AdNetworkHandler::HideBannerAd() {
  Logger::Log(LogTag(), "Hiding banner ad");
  if (!isInitialized) {
    Logger::LogError(LogTag(), "Cannot show/hide banner, network handler has not been initialized");
  } else if (!bannerAdsEnabled) {
    Logger::LogError(LogTag(), "Cannot show/hide banner, banner ads have not been selected for this ad network");
  } else {
    DoHideBannerAd();
    OnBannerAdHidden.Invoke();
  }
}

// Before initialization the height is 0, so a layout that reserves room for the banner reserves
// none.
float AdNetworkHandler::GetBannerHeightInPixels() { return isInitialized ? DoGetBannerHeightInPixels() : 0.f; }

void AdNetworkHandler::LoadInterstitialAd() { LoadFullScreen(Kind::Interstitial); }
void AdNetworkHandler::LoadRewardAd() { LoadFullScreen(Kind::Reward); }
bool AdNetworkHandler::ShowInterstitialAd() { return ShowFullScreen(Kind::Interstitial); }
bool AdNetworkHandler::ShowRewardAd() { return ShowFullScreen(Kind::Reward); }

// Shared path for both full-screen kinds. A load starts only from None, which keeps one ad of each
// kind in progress: a second call during Loading, or with an ad already Loaded, just logs and
// returns.
void AdNetworkHandler::LoadFullScreen(Kind kind) {
  const bool inter = kind == Kind::Interstitial;
  const std::string lower = inter ? "interstitial" : "reward";
  const std::string upper = inter ? "Interstitial" : "Reward";
  if (!isInitialized) {
    Logger::LogError(LogTag(), "Cannot pre-load " + lower + " ad, network handler has not been initialized");
    return;
  }
  if (!(inter ? interstitialAdsEnabled : rewardAdsEnabled)) {
    Logger::LogError(LogTag(), "Cannot pre-load " + lower + " ad, " + lower +
                                   " ads have not been selected for this ad network");
    return;
  }
  AdState state = inter ? InterstitialAdState : RewardAdState;
  if (state != AdState::None) {
    Logger::Log(LogTag(), upper + " ad will not be pre-loaded because the AdState is not None, AdState: " + ToString(state));
    return;
  }
  if (inter) DoLoadInterstitialAd();
  else DoLoadRewardAd();
}

// Returns true only when a loaded ad has been passed to the network for showing. That is not yet
// proof that it is on screen; NotifyShown reports that later.
bool AdNetworkHandler::ShowFullScreen(Kind kind) {
  const bool inter = kind == Kind::Interstitial;
  const std::string lower = inter ? "interstitial" : "reward";
  const std::string upper = inter ? "Interstitial" : "Reward";
  if (!isInitialized) {
    Logger::LogError(LogTag(), "Cannot show " + lower + " ad, network handler has not been initialized");
    return false;
  }
  if (!(inter ? interstitialAdsEnabled : rewardAdsEnabled)) {
    Logger::LogError(LogTag(), "Cannot show " + lower + " ad, " + lower + " ads have not been selected for this ad network");
    return false;
  }
  // Only one full-screen ad may be up at a time. A reward ad in Showing or Shown blocks an
  // interstitial and the reverse, while one that is merely Loading or Loaded does not.
  AdState other = inter ? RewardAdState : InterstitialAdState;
  if (other == AdState::Showing || other == AdState::Shown) {
    Logger::Log(LogTag(), upper + " ad will not show because the " + (inter ? "reward" : "interstitial") + " ad is showing");
    return false;
  }
  switch (inter ? InterstitialAdState : RewardAdState) {
    case AdState::None:
      Logger::Log(LogTag(), upper + " ad will not show because there is no loaded " + lower + " ad to show, loading one now");
      // This call still fails, but it starts the load, so a later call can succeed once the state
      // reaches Loaded.
      LoadFullScreen(kind);
      return false;
    case AdState::Loading:
      Logger::Log(LogTag(), upper + " ad will not show because the " + lower + " ad is currently being loaded");
      return false;
    case AdState::Loaded:
      // The state leaves Loaded before the network is asked to show, so a second call made from a
      // listener or callback finds Showing and is turned away instead of showing the ad twice.
      NotifyShowing(kind);
      if (inter) DoShowInterstitialAd();
      else DoShowRewardAd();
      return true;
    case AdState::Showing:
      Logger::Log(LogTag(), upper + " ad is about to show");
      return false;
    case AdState::Shown:
      Logger::Log(LogTag(), upper + " ad is already showing");
      return false;
    case AdState::Wait:
      Logger::Log(LogTag(), upper + " ad will not show because it is waiting");
      return false;
  }
  return false;
}

// As in the other Notify methods that change a state, the state is written before the event fires,
// so a listener that reads it or calls back into the handler sees the new value.
void AdNetworkHandler::NotifyLoading(Kind kind) {
  if (kind == Kind::Interstitial) {
    Logger::Log(LogTag(), "Interstitial ad loading");
    InterstitialAdState = AdState::Loading;
    OnInterstitialAdLoading.Invoke();
  } else {
    Logger::Log(LogTag(), "Reward ad loading");
    RewardAdState = AdState::Loading;
    OnRewardAdLoading.Invoke();
  }
}
void AdNetworkHandler::NotifyLoaded(Kind kind) {
  if (kind == Kind::Interstitial) {
    Logger::Log(LogTag(), "Interstitial ad loaded");
    InterstitialAdState = AdState::Loaded;
    OnInterstitialAdLoaded.Invoke();
  } else {
    Logger::Log(LogTag(), "Reward ad loaded");
    RewardAdState = AdState::Loaded;
    OnRewardAdLoaded.Invoke();
  }
}
void AdNetworkHandler::NotifyFailedToLoad(Kind kind, const std::string& error) {
  std::string text = std::string(kind == Kind::Interstitial ? "Interstitial" : "Reward") + " ad failed to load";
  // The error is optional: with "no fill" the line ends in ", error: no fill", with an empty
  // string it stops after "failed to load".
  if (!error.empty()) text += ", error: " + error;
  Logger::LogError(LogTag(), text);
  if (kind == Kind::Interstitial) {
    // Going back to None lets a later load pass the check in LoadFullScreen. No retry is started
    // here.
    InterstitialAdState = AdState::None;
    OnInterstitialAdFailedToLoad.Invoke(error);
  } else {
    RewardAdState = AdState::None;
    OnRewardAdFailedToLoad.Invoke(error);
  }
}
void AdNetworkHandler::NotifyShowing(Kind kind) {
  if (kind == Kind::Interstitial) {
    Logger::Log(LogTag(), "Interstitial ad showing");
    InterstitialAdState = AdState::Showing;
    OnInterstitialAdShowing.Invoke();
  } else {
    Logger::Log(LogTag(), "Reward ad showing");
    RewardAdState = AdState::Showing;
    OnRewardAdShowing.Invoke();
  }
}
void AdNetworkHandler::NotifyShown(Kind kind) {
  if (kind == Kind::Interstitial) {
    Logger::Log(LogTag(), "Interstitial ad shown");
    InterstitialAdState = AdState::Shown;
    OnInterstitialAdShown.Invoke();
  } else {
    Logger::Log(LogTag(), "Reward ad shown");
    RewardAdState = AdState::Shown;
    OnRewardAdShown.Invoke();
  }
}
// Ends the cycle of a full-screen ad and, if pre-loading is on, begins the next one. The state
// must be None before the load call, which would otherwise refuse. Listeners run first; if one of
// them already started a load, the state is Loading and the pre-load here only logs.
void AdNetworkHandler::NotifyClosed(Kind kind) {
  const bool inter = kind == Kind::Interstitial;
  Logger::Log(LogTag(), inter ? "Interstitial ad closed" : "Reward ad closed");
  if (inter) {
    InterstitialAdState = AdState::None;
    OnInterstitialAdClosed.Invoke();
    if (preLoadInterstitialAds) LoadInterstitialAd();
  } else {
    RewardAdState = AdState::None;
    OnRewardAdClosed.Invoke();
    if (preLoadRewardAds) LoadRewardAd();
  }
}
void AdNetworkHandler::NotifyBannerLoading() {
  Logger::Log(LogTag(), "Banner ad loading");
  BannerAdState = AdState::Loading;
  OnBannerAdLoading.Invoke();
}
void AdNetworkHandler::NotifyBannerLoaded() {
  Logger::Log(LogTag(), "Banner ad loaded");
  BannerAdState = AdState::Loaded;
  OnBannerAdLoaded.Invoke();
}
void AdNetworkHandler::NotifyBannerFailedToLoad(const std::string& error) {
  Logger::LogError(LogTag(), "Banner ad failed to load" + (error.empty() ? std::string() : ", error: " + error));
  BannerAdState = AdState::None;
  OnBannerAdFailedToLoad.Invoke(error);
}
// Granting a reward leaves RewardAdState alone; the state changes when the ad is closed.
void AdNetworkHandler::NotifyReward(const std::string& id, double amount) {
  Logger::Log(LogTag(), "Reward ad granted: " + id);
  OnRewardAdGranted.Invoke(id, amount);
}

// --- On the engine's ads layer ---------------------------------------------------------------

LayerAdNetworkHandler::LayerAdNetworkHandler(engine::Component& owner, std::string networkId, AdNetworkConfig config)
    : AdNetworkHandler(owner, std::move(networkId), std::move(config)) {}

// The flag is cleared first, so callbacks that are still queued, or that Destroy sets off, no
// longer reach a handler that is being torn down.
LayerAdNetworkHandler::~LayerAdNetworkHandler() {
  *alive_ = false;
  if (banner_) banner_->Destroy();
  if (interstitial_) interstitial_->Destroy();
  if (rewarded_) rewarded_->Destroy();
}

template <typename... Args, typename Fn>
std::function<void(Args...)> LayerAdNetworkHandler::Main(Fn fn) {
  // Runs on the main thread, and only while this handler (and its owner) still exist.
  std::weak_ptr<bool> alive = alive_;
  // Two checks are needed: lock fails once the flag itself is gone, and a false value covers the
  // time in which the destructor is still running. The weak pointer keeps a pending callback from
  // prolonging the flag's life.
  return engine::OnMainThread<Args...>(owner_, [alive, fn = std::move(fn)](auto&&... args) {
    if (auto a = alive.lock(); a && *a) fn(args...);
  });
}

engine::ads::AdRequest LayerAdNetworkHandler::Request() const {
  engine::ads::AdRequest r;
  // Anything but an explicit Personalized, Unknown included, asks for non-personalized ads. The
  // status is read for each request, so a change affects the next load and not an ad already
  // loaded.
  r.nonPersonalized = consentStatus != ConsentType::Personalized;
  return r;
}

// The order matters: the request configuration is set before the first ad request, and
// isInitialized is set before the pre-loads, since the Load methods refuse without it.
void LayerAdNetworkHandler::DoInitialize() {
  auto& ads = engine::ads::MobileAds::For(owner_.runtime());
  engine::ads::RequestConfiguration rc = ads.GetRequestConfiguration();
  // Starts from the configuration already in place and only ever switches the child setting on.
  // With childDirected false the existing value stays.
  if (config_.childDirected) rc.childDirected = engine::ads::ChildDirected::Yes;
  ads.SetRequestConfiguration(rc);
  ads.Initialize(nullptr);
  isInitialized = true;
  Logger::Log(LogTag(), "Initialized with id " + config_.appId);
  // Must be set before LoadBannerAd, because DoLoadBannerAd reads it to decide whether the new
  // banner starts hidden.
  if (bannerAdsEnabled) showBannerWhenLoaded_ = config_.showBannerOnStart;
  if (bannerAdsEnabled && preLoadBannerAds) LoadBannerAd();
  if (interstitialAdsEnabled && preLoadInterstitialAds) LoadInterstitialAd();
  if (rewardAdsEnabled && preLoadRewardAds) LoadRewardAd();
}

namespace {
// A size without a case of its own falls back to the standard banner.
engine::ads::AdSize SizeOf(BannerSize s) {
  switch (s) {
    case BannerSize::MediumRectangle: return engine::ads::AdSize::MediumRectangle();
    case BannerSize::IABBanner: return engine::ads::AdSize::IABBanner();
    case BannerSize::Leaderboard: return engine::ads::AdSize::Leaderboard();
    case BannerSize::SmartBanner: return engine::ads::AdSize::SmartBanner();
    default: return engine::ads::AdSize::Banner();
  }
}
// A position without a case of its own falls back to the bottom edge.
engine::ads::AdPosition PositionOf(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top: return engine::ads::AdPosition::Top;
    case BannerPosition::TopLeft: return engine::ads::AdPosition::TopLeft;
    case BannerPosition::TopRight: return engine::ads::AdPosition::TopRight;
    case BannerPosition::BottomLeft: return engine::ads::AdPosition::BottomLeft;
    case BannerPosition::BottomRight: return engine::ads::AdPosition::BottomRight;
    default: return engine::ads::AdPosition::Bottom;
  }
}
}  // namespace

void LayerAdNetworkHandler::DoLoadBannerAd() {
  auto& ads = engine::ads::MobileAds::For(owner_.runtime());
  // Each load builds a new view, so the previous one is destroyed first and two banners never
  // remain side by side.
  if (banner_) banner_->Destroy();
  banner_ = engine::ads::BannerView::Create(ads, config_.bannerUnitId, SizeOf(config_.bannerSize), PositionOf(config_.bannerPosition));
  // Hidden before loading begins, so a banner nobody asked to see does not pop up when its ad
  // arrives.
  if (!showBannerWhenLoaded_) banner_->Hide();
  // The callbacks are stored in the banner itself, so a strong pointer in them would keep it alive
  // in a cycle. Comparing with banner_ also drops late events: if banner A is replaced by B before
  // A reports, A's result no longer matches and cannot change the state of B.
  std::weak_ptr<engine::ads::BannerView> weak = banner_;
  banner_->OnBannerAdLoaded.Add(Main<>([this, weak] {
    if (weak.lock() == banner_) NotifyBannerLoaded();
  }));
  banner_->OnBannerAdLoadFailed.Add(Main<const engine::ads::AdError&>([this, weak](const engine::ads::AdError& e) {
    if (weak.lock() == banner_) NotifyBannerFailedToLoad(e.GetMessage());
  }));
  // Comes before LoadAd so that a result delivered at once is not overwritten by Loading.
  NotifyBannerLoading();
  banner_->LoadAd(Request());
}

void LayerAdNetworkHandler::DoShowBannerAd() {
  // The wish is remembered even when there is no banner yet, and the next load then leaves its
  // banner visible. DoHideBannerAd does the reverse.
  showBannerWhenLoaded_ = true;
  if (banner_) banner_->Show();
}
void LayerAdNetworkHandler::DoHideBannerAd() {
  showBannerWhenLoaded_ = false;
  if (banner_) banner_->Hide();
}

float LayerAdNetworkHandler::DoGetBannerHeightInPixels() {
  // A negative value means not measured yet. The size is asked for once and then reused, so a
  // later change of the pixel size would not be noticed.
  if (bannerHeight_ < 0) {
    auto& ads = engine::ads::MobileAds::For(owner_.runtime());
    float w = 0, h = 0;
    ads.SizeInPixels(SizeOf(config_.bannerSize), w, h);
    bannerHeight_ = h;
  }
  return bannerHeight_;
}

void LayerAdNetworkHandler::DoLoadInterstitialAd() {
  // Set before the request goes out, so further load calls are refused while it runs and a quick
  // answer cannot be overwritten by Loading.
  NotifyLoading(Kind::Interstitial);
  auto& ads = engine::ads::MobileAds::For(owner_.runtime());
  using Ad = std::shared_ptr<engine::ads::InterstitialAd>;
  engine::ads::InterstitialAd::Load(ads, config_.interstitialUnitId, Request(),
                                    Main<Ad, std::optional<engine::ads::AdError>>([this](Ad ad, std::optional<engine::ads::AdError> e) {
                                      if (!ad) {
                                        // The error may be absent as well; the message is then
                                        // empty and the log line leaves out its error part.
                                        NotifyFailedToLoad(Kind::Interstitial, e ? e->GetMessage() : "");
                                        return;
                                      }
                                      interstitial_ = ad;
                                      ad->OnAdFullScreenContentOpened.Add(Main<>([this] { NotifyShown(Kind::Interstitial); }));
                                      ad->OnAdFullScreenContentClosed.Add(Main<>([this] { NotifyClosed(Kind::Interstitial); }));
                                      // An ad that fails to open is treated as closed. Otherwise
                                      // the state would stay at Showing, which blocks both kinds
                                      // of full-screen ad.
                                      ad->OnAdFullScreenContentFailed.Add(Main<const engine::ads::AdError&>(
                                          [this](const engine::ads::AdError&) { NotifyClosed(Kind::Interstitial); }));
                                      // Comes last because a listener may show the ad straight
                                      // from this event, and by then it must be stored and have
                                      // its callbacks attached.
                                      NotifyLoaded(Kind::Interstitial);
                                    }));
}

void LayerAdNetworkHandler::DoShowInterstitialAd() {
  // The state is already Showing here; Shown follows from the opened callback.
  if (interstitial_) interstitial_->Show();
}

void LayerAdNetworkHandler::DoLoadRewardAd() {
  // Follows the same steps as the interstitial load: Loading first, then store the ad, attach the
  // callbacks and announce it.
  NotifyLoading(Kind::Reward);
  auto& ads = engine::ads::MobileAds::For(owner_.runtime());
  using Ad = std::shared_ptr<engine::ads::RewardedAd>;
  engine::ads::RewardedAd::Load(ads, config_.rewardUnitId, Request(),
                                Main<Ad, std::optional<engine::ads::AdError>>([this](Ad ad, std::optional<engine::ads::AdError> e) {
                                  if (!ad) {
                                    NotifyFailedToLoad(Kind::Reward, e ? e->GetMessage() : "");
                                    return;
                                  }
                                  rewarded_ = ad;
                                  ad->OnAdFullScreenContentOpened.Add(Main<>([this] { NotifyShown(Kind::Reward); }));
                                  ad->OnAdFullScreenContentClosed.Add(Main<>([this] { NotifyClosed(Kind::Reward); }));
                                  ad->OnAdFullScreenContentFailed.Add(
                                      Main<const engine::ads::AdError&>([this](const engine::ads::AdError&) { NotifyClosed(Kind::Reward); }));
                                  NotifyLoaded(Kind::Reward);
                                }));
}

// The grant comes from the callback given to Show and not from closing, so an ad closed without
// earning its reward ends in OnRewardAdClosed alone.
void LayerAdNetworkHandler::DoShowRewardAd() {
  if (!rewarded_) return;
  // The reward comes before the closed event; both are handed over in that order.
  rewarded_->Show(Main<const engine::ads::Reward&>([this](const engine::ads::Reward& r) { NotifyReward(r.type, r.amount); }));
}

}  // namespace Tavolin
