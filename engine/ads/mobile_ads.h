#pragma once
// The mobile ads layer: our stand-in for a mobile ads SDK. It loads banners, interstitials
// and rewarded ads for ad unit identifiers, decides each load and show by its settings
// (fill rate, load delay, failure rate, ad duration; ads on or off) or by outcomes forced from
// tests, and delivers load results and ad events from its own thread, as a real SDK may.
// Callers hand those callbacks to their main thread (see main_thread.h).
//
// In a running app the layer belongs to the runtime (MobileAds::For): it lives on the object
// "AdsOverlay", kept across scene loads, which draws full-screen ads and banners and advances
// the layer's clock by each frame's real time.
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include "engine/core/random.h"
#include <string>
#include <vector>

#include "engine/ads/ad_types.h"
#include "engine/ads/ads_settings.h"
#include "engine/ads/ads_thread.h"

namespace engine {
class Runtime;
}

namespace engine::ads {

class BannerView;

// Outcomes tests can force for the next loads or shows of a unit (taken in request order).
enum class LoadOutcome { Fill, NoFill, NetworkError };
enum class ShowOutcome { Open, FailToOpen };

// What a full-screen ad shows; the presenter draws it.
struct FullScreenPresentation {
  bool rewarded = false;
  std::string unitId;
  double duration = 5;  // seconds until it closes by itself (and a reward is earned)
};

// Draws full-screen ads on the main thread (the overlay). `finished(rewardEarned)` is called
// on the main thread once the ad has closed. False when it cannot show one now (another is up).
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual bool PresentFullScreen(const FullScreenPresentation& what, std::function<void(bool rewardEarned)> finished) = 0;
};

class MobileAds : public std::enable_shared_from_this<MobileAds> {
 public:
  explicit MobileAds(AdsSettings settings = {});
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // The runtime's layer, created on first use with its overlay and the settings of
  // content/settings. Main thread only.
  static MobileAds& For(Runtime& runtime);
  // The runtime's layer when it has one; creates nothing.
  static MobileAds* Find(const Runtime& runtime);
  // Creates (or re-configures) the runtime's layer with these settings; for tests and tools.
  static MobileAds& Install(Runtime& runtime, AdsSettings settings);

  // --- The SDK's own operations --------------------------------------------------------
  // Initialises once; the status is delivered from the ads thread. Loads work without it.
  void Initialize(std::function<void(const InitializationStatus&)> onInitialized);
  bool IsInitialized() const { return initialized_.load(); }
  void SetRequestConfiguration(RequestConfiguration configuration);
  RequestConfiguration GetRequestConfiguration() const;
  // Pixels per density-independent unit.
  float GetDeviceScale() const;
  void SetDeviceScale(float scale);
  // The screen in pixels (sizes across the screen and the orientation follow it).
  void SetScreenSize(int widthPixels, int heightPixels);
  Orientation CurrentOrientation() const;
  AdSize AnchoredAdaptiveSizeForCurrentOrientation(int widthDp) const { return AdSize::AnchoredAdaptive(widthDp, CurrentOrientation()); }
  // A banner size in pixels on this screen (smart sizes take the full width).
  void SizeInPixels(const AdSize& size, float& width, float& height) const;

  // --- Behaviour ---------------------------------------------------------------------
  AdsSettings settings() const;
  void SetSettings(AdsSettings settings);
  void ForceNextLoad(const std::string& unitId, LoadOutcome outcome);
  void ForceNextShow(const std::string& unitId, ShowOutcome outcome);
  void ClearForcedOutcomes();
  // Load requests made so far for a unit (banners and full-screen ads).
  int LoadRequests(const std::string& unitId) const;

  // --- Clock and thread --------------------------------------------------------------
  void AdvanceClock(double seconds) { thread_.AdvanceClock(seconds); }
  double Now() const { return thread_.Now(); }
  double SecondsUntilNextTask() const { return thread_.SecondsUntilNextTask(); }
  // Blocks until the ads thread has delivered everything that is due.
  void WaitIdle() { thread_.WaitIdle(); }
  bool Busy() const { return thread_.Busy(); }
  // Ends the ads thread; nothing is delivered afterwards. Also done by the destructor.
  void Shutdown();
  bool IsShutDown() const { return shutDown_.load(); }
  bool OnAdsThread() const { return thread_.OnThisThread(); }

  // --- Used by the ad classes --------------------------------------------------------
  struct LoadAnswer {
    bool filled = false;
    AdError error;
    ResponseInfo response;
  };
  // Decides the outcome of a load now and delivers it from the ads thread after the unit's
  // load delay.
  void RequestLoad(const std::string& unitId, const AdRequest& request, std::function<void(const LoadAnswer&)> deliver);
  ShowOutcome DecideShow(const std::string& unitId);
  Reward RewardFor(const std::string& unitId) const;
  // Runs `task` on the ads thread after `delaySeconds` of the layer's clock.
  void Post(std::function<void()> task, double delaySeconds = 0) { thread_.Schedule(delaySeconds, std::move(task)); }
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }  // main thread
  AdPresenter* presenter() const { return presenter_; }
  void AddBanner(const std::shared_ptr<BannerView>& banner);
  // Live banners in creation order (the overlay draws them).
  std::vector<std::shared_ptr<BannerView>> Banners() const;

 private:
  mutable std::mutex mutex_;
  AdsSettings settings_;
  Random random_;
  std::map<std::string, std::deque<LoadOutcome>> forcedLoads_;
  std::map<std::string, std::deque<ShowOutcome>> forcedShows_;
  std::map<std::string, int> loadRequests_;
  std::map<std::string, int> servedCount_;
  RequestConfiguration requestConfiguration_;
  float deviceScale_ = 1;
  int screenWidth_ = 1080;
  int screenHeight_ = 1920;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::atomic<bool> initialized_{false};
  std::atomic<bool> initializing_{false};
  std::atomic<bool> shutDown_{false};
  AdPresenter* presenter_ = nullptr;
  AdsThread thread_;  // last: stopped first, while everything above still exists
};

}  // namespace engine::ads
