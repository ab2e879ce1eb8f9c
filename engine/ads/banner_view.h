#pragma once
// A banner at an edge of the screen. Create it, load it; it is drawn once filled unless
// hidden. Loaded and failed notifications come from the ads thread. Create, load, show, hide
// and destroy from the main thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/ads/ad_event.h"
#include "engine/ads/ad_types.h"

namespace engine::ads {

class MobileAds;

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(MobileAds& ads, std::string unitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  // Releases the banner: it is no longer drawn and raises no more events.
  void Destroy();

  bool IsLoaded() const { return loaded_.load(); }
  bool IsShown() const { return shown_.load(); }
  bool IsDestroyed() const { return destroyed_.load(); }
  // Drawn now: filled, not hidden, not destroyed, and its layer still running.
  bool IsVisible() const;
  // True while this banner belongs to `ads` (and neither it nor the layer has gone).
  bool BelongsTo(const MobileAds& ads) const;
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  const std::string& unitId() const { return unitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  int loadCount() const { return loadCount_.load(); }

  AdEvent<> OnBannerAdLoaded;
  AdEvent<const AdError&> OnBannerAdLoadFailed;

 private:
  BannerView(std::weak_ptr<MobileAds> ads, std::string unitId, AdSize size, AdPosition position);
  std::weak_ptr<MobileAds> ads_;
  const MobileAds* adsIdentity_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> shown_{true};
  std::atomic<bool> destroyed_{false};
  std::atomic<int> loadCount_{0};
};

}  // namespace engine::ads
