#pragma once
// The word-grid advertising types and the network handlers the manager drives. A handler serves
// the kinds of ad (banner, interstitial, rewarded) that the settings route to its network id; it
// keeps each kind's state and raises events for every change. Both networks stand on the
// engine's ads layer, each with its own unit ids (and so its own fill and failure settings);
// every callback of the layer is handed to the main thread before it changes any state.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/ad_types.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine::ads {
class BannerView;
class InterstitialAd;
class RewardedAd;
class MobileAds;
}  // namespace engine::ads

namespace Tavolin {

enum class ConsentSetting { NotRequired = 0, RequireOnlyInEEA = 1, RequireAll = 2 };
enum class BannerSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };
enum class BannerPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };
enum class UserLocation { Unknown = 0, InEEA = 1, NotInEEA = 2 };
enum class ConsentType { Unknown = 0, Personalized = 1, NonPersonalized = 2 };
enum class AdState { None = 0, Loading = 1, Loaded = 2, Showing = 3, Shown = 4, Wait = 5 };

const char* ToString(UserLocation v);
const char* ToString(ConsentType v);
const char* ToString(AdState v);

// The two network ids a kind may be routed to, and the one that disables it.
inline constexpr const char* kMobileAdsNetworkId = "MobileAds";
inline constexpr const char* kGameNetworkId = "GameNetwork";
inline constexpr const char* kNoNetworkId = "None";

// One network's configuration. The first network has an application id and three unit ids; the
// second a game id and three placement ids; both are unit ids of the ads layer here.
struct AdNetworkConfig {
  std::string appId;  // application id / game id
  std::string bannerUnitId, interstitialUnitId, rewardUnitId;
  bool showBannerOnStart = true;
  BannerSize bannerSize = BannerSize::Banner;
  BannerPosition bannerPosition = BannerPosition::Bottom;
  bool childDirected = false;
  bool testAds = false;
};

class AdNetworkHandler {
 public:
  // `owner`: the component whose main thread receives the network's callbacks.
  AdNetworkHandler(engine::Component& owner, std::string networkId, AdNetworkConfig config);
  virtual ~AdNetworkHandler();
  AdNetworkHandler(const AdNetworkHandler&) = delete;
  AdNetworkHandler& operator=(const AdNetworkHandler&) = delete;

  bool isInitialized = false;
  bool bannerAdsEnabled = false, interstitialAdsEnabled = false, rewardAdsEnabled = false;
  bool preLoadBannerAds = true, preLoadInterstitialAds = true, preLoadRewardAds = true;
  ConsentType consentStatus = ConsentType::Unknown;
  AdState BannerAdState = AdState::None;
  AdState InterstitialAdState = AdState::None;
  AdState RewardAdState = AdState::None;

  engine::Event<> OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdShown, OnBannerAdHidden;
  engine::Event<std::string> OnBannerAdFailedToLoad;
  engine::Event<> OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdShowing, OnInterstitialAdShown,
      OnInterstitialAdClosed;
  engine::Event<std::string> OnInterstitialAdFailedToLoad;
  engine::Event<> OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdShowing, OnRewardAdShown, OnRewardAdClosed;
  engine::Event<std::string> OnRewardAdFailedToLoad;
  engine::Event<std::string, double> OnRewardAdGranted;

  void Initialize();
  void LoadBannerAd();
  void ShowBannerAd();
  void HideBannerAd();
  void LoadInterstitialAd();
  bool ShowInterstitialAd();
  void LoadRewardAd();
  bool ShowRewardAd();
  void SetConsentStatus(ConsentType status);
  float GetBannerHeightInPixels();
  BannerPosition GetBannerPosition() const { return DoGetBannerPosition(); }

  const std::string& networkId() const { return networkId_; }
  const AdNetworkConfig& config() const { return config_; }

 protected:
  virtual void DoInitialize() = 0;
  virtual void DoLoadBannerAd() = 0;
  virtual void DoShowBannerAd() = 0;
  virtual void DoHideBannerAd() = 0;
  virtual void DoLoadInterstitialAd() = 0;
  virtual void DoShowInterstitialAd() = 0;
  virtual void DoLoadRewardAd() = 0;
  virtual void DoShowRewardAd() = 0;
  virtual void ConsentStatusUpdated() = 0;
  virtual float DoGetBannerHeightInPixels() = 0;
  virtual BannerPosition DoGetBannerPosition() const = 0;
  virtual std::string LogTag() const = 0;

  // What the network reports, on the main thread.
  enum class Kind { Interstitial, Reward };
  void NotifyLoading(Kind kind);
  void NotifyLoaded(Kind kind);
  void NotifyFailedToLoad(Kind kind, const std::string& error);
  void NotifyShowing(Kind kind);
  void NotifyShown(Kind kind);
  void NotifyClosed(Kind kind);
  void NotifyBannerLoading();
  void NotifyBannerLoaded();
  void NotifyBannerFailedToLoad(const std::string& error);
  void NotifyReward(const std::string& id, double amount);

  engine::Component& owner_;
  std::string networkId_;
  AdNetworkConfig config_;

 private:
  bool ShowFullScreen(Kind kind);
  void LoadFullScreen(Kind kind);
};

// A network served by the engine's ads layer, with the unit ids of its configuration.
class LayerAdNetworkHandler : public AdNetworkHandler {
 public:
  LayerAdNetworkHandler(engine::Component& owner, std::string networkId, AdNetworkConfig config);
  ~LayerAdNetworkHandler() override;

 protected:
  void DoInitialize() override;
  void DoLoadBannerAd() override;
  void DoShowBannerAd() override;
  void DoHideBannerAd() override;
  void DoLoadInterstitialAd() override;
  void DoShowInterstitialAd() override;
  void DoLoadRewardAd() override;
  void DoShowRewardAd() override;
  void ConsentStatusUpdated() override {}
  float DoGetBannerHeightInPixels() override;
  BannerPosition DoGetBannerPosition() const override { return config_.bannerPosition; }
  std::string LogTag() const override { return networkId_ + "Handler"; }

 private:
  engine::ads::AdRequest Request() const;
  template <typename... Args, typename Fn>
  std::function<void(Args...)> Main(Fn fn);

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<engine::ads::BannerView> banner_;
  std::shared_ptr<engine::ads::InterstitialAd> interstitial_;
  std::shared_ptr<engine::ads::RewardedAd> rewarded_;
  float bannerHeight_ = -1;  // measured once
  bool showBannerWhenLoaded_ = true;
};

}  // namespace Tavolin
