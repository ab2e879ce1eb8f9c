#pragma once
// The crossword scene's advertising service: an interstitial the crossword asks for after a
// number of opened puzzles, and top or bottom banners the crossword's screens show or hide.
// One per scene; reached through Instance after asking Exists.
//
// Every answer of the ads layer (load results, closed and failed-to-open events, banner
// notifications) arrives on the layer's thread and is handed to the main thread before it
// touches any state here.
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/full_screen_ad_slot.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/core/singleton_component.h"

namespace engine::ads {
class BannerView;
}  // namespace engine::ads

class AdsController : public engine::ComponentOf<AdsController, engine::SingletonComponent<AdsController>> {
 public:
  static constexpr const char* kTypeName = "AdsController";

  enum class BannerPosition { Top = 0, Bottom = 1 };
  enum class InterstitialType { BuiltInAds = 0, Velo = 1 };
  enum class BannerState { Idle = 0, Loading = 1, Loaded = 2 };

  // --- Configuration (set by the scene). Empty unit identifiers are read from the app's
  // settings (crossword_banner_unit_android and the like) when the controller starts.
  bool enableVeloBannerAds = true;
  std::string androidBannerAdUnitID;
  std::string iosBannerAdUnitID;
  bool enableInterstitialAds = true;
  InterstitialType interstitialType = InterstitialType::Velo;
  std::string androidInterstitialAdUnitID;
  std::string iosInterstitialAdUnitID;

  bool IsBannerAdsEnabled() const { return enableVeloBannerAds; }
  bool IsInterstitialAdsEnabled() const { return enableInterstitialAds; }
  const std::string& BannderAdUnitId() const { return androidBannerAdUnitID; }
  const std::string& InterstitialAdUnitId() const { return androidInterstitialAdUnitID; }

  AdsController() = default;
  // A copy shares no ads with the original.
  AdsController(const AdsController& other);
  ~AdsController() override;

  void OnStart() override;
  void OnDestroyed() override;

  void LoadInterstitialAd();
  // What the interstitial slot logs, and the closed callback once a showing ends (the slot
  // loads the next interstitial after every showing).
  void RegisterReloadHandler();
  // True when an interstitial is being shown; `onAdClosed` then runs once, on the main
  // thread, when it closes or fails to open. False: `onAdClosed` is never called.
  bool ShowInterstitialAd(std::function<void()> onAdClosed);
  void ShowBannerAd(BannerPosition position);
  // The height on the canvas of the banner ShowBannerAd shows, on the screen as it is now; 0 while
  // the runtime has no ads layer.
  float BannerHeight() const;
  void HideBannerAd();
  void DestroyVeloObjects();

  // --- State (read by tests) ---------------------------------------------------------
  BannerState topBannerState = BannerState::Idle;
  BannerState bottomBannerState = BannerState::Idle;
  const std::shared_ptr<engine::ads::BannerView>& TopBanner() const { return topBanner; }
  const std::shared_ptr<engine::ads::BannerView>& BottomBanner() const { return bottomBanner; }
  const std::shared_ptr<engine::ads::InterstitialAd>& HeldInterstitial() const { return _interstitialAd.held(); }

 private:
  void ReadUnitIdsFromSettings();
  void LoadBanner(BannerPosition position);
  void OnBannerLoaded(BannerPosition position, const std::weak_ptr<engine::ads::BannerView>& view);
  void OnBannerFailed(BannerPosition position, const std::weak_ptr<engine::ads::BannerView>& view);

  std::shared_ptr<engine::ads::BannerView> topBanner;
  std::shared_ptr<engine::ads::BannerView> bottomBanner;
  // The interstitial kept loaded; only the answer to the latest request is kept.
  engine::ads::FullScreenAdSlot<engine::ads::InterstitialAd> _interstitialAd;
  std::function<void()> interstitialAdClosedCallback;
};
