#pragma once
// The word-grid scene's single gateway to advertising: decides whether ads may run (settings,
// the player's consent, the location check), makes one network handler per network in use,
// loads and shows banners, interstitials and rewarded ads through them, retries failed loads,
// and passes the results back as events and callbacks. One instance is kept across scene loads;
// it keeps the consent answer in the save file's "mobile_ads_manager" section and registers
// with each new scene's saving service.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "games/tavolin/ads/ad_network_handler.h"
#include "games/tavolin/save/saveable.h"

#include "engine/net/http_get.h"

namespace engine {
class Runtime;
}

namespace Tavolin {

class SaveManager;

// The shared advertising settings (looked up by the name "MobileAdSettings"), read once per run
// from the "mobile_ads.*" keys of content/settings; tests change them through Of().
struct MobileAdsSettings {
  static constexpr const char* kName = "MobileAdSettings";
  bool adsEnabled = true;
  ConsentSetting consentSetting = ConsentSetting::RequireOnlyInEEA;
  std::string bannerNetworkId = kMobileAdsNetworkId;
  std::string interstitialNetworkId = kMobileAdsNetworkId;
  std::string rewardNetworkId = kMobileAdsNetworkId;
  AdNetworkConfig mobileAdsConfig;
  AdNetworkConfig gameNetworkConfig;
  std::string locationCheckUrl;
  double locationCheckTimeoutSeconds = 5;
  size_t locationCheckMaxBytes = 16 * 1024;

  bool AreBannerAdsEnabled() const { return adsEnabled && bannerNetworkId != kNoNetworkId; }
  bool AreInterstitialAdsEnabled() const { return adsEnabled && interstitialNetworkId != kNoNetworkId; }
  bool AreRewardAdsEnabled() const { return adsEnabled && rewardNetworkId != kNoNetworkId; }

  static MobileAdsSettings& Of(engine::Runtime& runtime);
};

class MobileAdsManager : public engine::ComponentOf<MobileAdsManager>, public ISaveable {
 public:
  static constexpr const char* kTypeName = "MobileAdsManager";
  static constexpr const char* kLogTag = "MobileAdsManager";
  static constexpr const char* kSaveId = "mobile_ads_manager";
  // The shortest wait before a retry, whatever retryWaitTime says.
  static constexpr float kMinRetryWaitSeconds = 1;

  MobileAdsManager() = default;
  // A copy has no handlers, no registration and no request under way.
  MobileAdsManager(const MobileAdsManager& o)
      : ComponentOf(o), retryLoadIfFailed(o.retryLoadIfFailed), retryWaitTime(o.retryWaitTime),
        showConsentPopup(o.showConsentPopup), consentPopupId(o.consentPopupId) {}
  ~MobileAdsManager() override;

  bool retryLoadIfFailed = true;
  float retryWaitTime = 5;
  bool showConsentPopup = true;
  std::string consentPopupId = "consent";
  bool isInstanceInitialized = false;
  bool isAdsInitialized = false;
  UserLocation userLocation = UserLocation::Unknown;
  ConsentType ConsentStatus = ConsentType::Unknown;

  engine::Event<> OnInitialized;
  engine::Event<> OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdShown, OnBannerAdHidden;
  engine::Event<std::string> OnBannerAdFailedToLoad;
  engine::Event<> OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdShowing, OnInterstitialAdShown,
      OnInterstitialAdClosed;
  engine::Event<std::string> OnInterstitialAdFailedToLoad;
  engine::Event<> OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdShowing, OnRewardAdShown, OnRewardAdClosed;
  engine::Event<std::string> OnRewardAdFailedToLoad;
  engine::Event<std::string, double> OnRewardAdGranted;

  // The registered instance; else one found in the scene; else a new object "MobileAdsManager".
  static MobileAdsManager& Instance(engine::Runtime& runtime);

  bool IsInitialized() const { return isInstanceInitialized && isAdsInitialized; }
  bool AreBannerAdsEnabled();
  bool AreInterstitialAdsEnabled();
  bool AreRewardAdsEnabled();

  bool ShowInterstitialAd(std::function<void()> onClosed);
  bool ShowRewardAd(std::function<void()> onClosed, std::function<void(const std::string&, double)> onReward);
  AdState RewardAdState() const;
  AdState InterstitialAdState() const;
  AdState BannerAdState() const;
  void LoadBannerAd();
  void ShowBannerAd();
  void HideBannerAd();
  void LoadInterstitialAd();
  void LoadRewardAd();
  float GetBannerHeightInPixels();
  BannerPosition GetBannerPosition();
  void SetConsentStatus(int status);
  void SetConsentStatus(ConsentType status);

  // The handler serving a network id, or null.
  AdNetworkHandler* Handler(const std::string& networkId) const;
  // True while a retry of that kind waits.
  bool RetryPending(int kind) const { return retryLeft_[kind] >= 0; }
  enum RetryKind { kBanner = 0, kInterstitial = 1, kReward = 2 };

  std::string SaveId() const override { return kSaveId; }
  engine::json::Value Save() override;

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void InitializeInstance();
  void CheckLocation();
  void LocationChecked(bool ok, const std::string& errorOrBody);
  bool IsConsentRequired();
  void InitializeAds();
  AdNetworkHandler* GetOrCreateHandler(const std::string& networkId);
  void ConnectBanner(AdNetworkHandler& h);
  void ConnectInterstitial(AdNetworkHandler& h);
  void ConnectReward(AdNetworkHandler& h);
  void StartRetry(int kind);
  void RegisterWithSaveManager();
  AdNetworkHandler* HandlerFor(int kind) const;
  MobileAdsSettings& Settings();

  bool started_ = false;
  bool destroyed_ = false;
  std::map<std::string, std::unique_ptr<AdNetworkHandler>> handlers_;
  std::function<void()> interstitialClosed_, rewardClosed_;
  std::function<void(const std::string&, double)> rewardGranted_;
  float retryLeft_[3] = {-1, -1, -1};
  engine::Ref<SaveManager> registeredWith_;
  std::unique_ptr<engine::net::HttpClient> http_;
};

}  // namespace Tavolin
