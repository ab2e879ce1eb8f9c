#pragma once
// The runtime's ads layer and what it draws: a full-screen house advertisement for the app's
// other games with a countdown and a close button, and a strip at its screen edge for each
// filled banner. Sits on the object "AdsOverlay", kept across scene loads, under a canvas
// drawn over everything else. Each frame it advances the layer's clock by the frame's real
// time (ads keep running while the game's time scale is 0).
//
// A full-screen ad closes by itself after the layer's ad duration (a rewarded ad earns its
// reward then); the close button closes it earlier (a rewarded ad closed early earns nothing).
#include <functional>
#include <map>
#include <memory>

#include "engine/ads/mobile_ads.h"
#include "engine/core/component.h"

namespace engine {
class Label;
class SceneObject;
}

namespace engine::ads {

class BannerView;

class AdsOverlay : public ComponentOf<AdsOverlay>, public AdPresenter {
 public:
  static constexpr const char* kTypeName = "AdsOverlay";
  static constexpr const char* kObjectName = "AdsOverlay";
  static constexpr int kSortOrder = 30000;

  AdsOverlay() = default;
  // A copy has no layer of its own.
  AdsOverlay(const AdsOverlay& other) : ComponentOf<AdsOverlay>(other) {}
  ~AdsOverlay() override;

  // Builds the overlay's objects under this component's object and takes over `ads`.
  void Attach(std::shared_ptr<MobileAds> ads);
  MobileAds* ads() const { return ads_.get(); }

  bool PresentFullScreen(const FullScreenPresentation& what, std::function<void(bool rewardEarned)> finished) override;
  bool IsShowingFullScreen() const { return static_cast<bool>(finished_); }
  // The close button's action.
  void CloseFullScreen();

  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void BuildFullScreen(SceneObject& root);
  void UpdateCountdown();
  void Finish(bool earned);
  void SyncBanners();
  // Real seconds until the layer has something to do: its next task, the countdown's next
  // second, the end of the ad shown (a sleeping window wakes for them).
  double SecondsUntilDue() const;

  std::shared_ptr<MobileAds> ads_;
  SceneObject* fullScreen_ = nullptr;
  SceneObject* banners_ = nullptr;
  Label* countdown_ = nullptr;
  FullScreenPresentation showing_;
  double elapsed_ = 0;
  int dueSource_ = 0;
  int busySource_ = 0;  // scripted runs let the ads thread's due tasks end before a step
  std::function<void(bool)> finished_;
  std::map<const BannerView*, std::pair<std::weak_ptr<BannerView>, SceneObject*>> bannerObjects_;
};

}  // namespace engine::ads
