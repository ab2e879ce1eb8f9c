/*
 * Keeps a banner's loaded, shown and destroyed flags, from which IsVisible tells whether to draw
 * it. The layer is held weakly, so a banner does not keep it alive: once it has gone, loads do
 * nothing and sizes are 0. Nothing resets the destroyed flag, so Destroy is final.
 */
#include "engine/ads/banner_view.h"

#include "engine/ads/mobile_ads.h"

namespace engine::ads {

BannerView::BannerView(std::weak_ptr<MobileAds> ads, std::string unitId, AdSize size, AdPosition position)
    : ads_(std::move(ads)), adsIdentity_(ads_.lock().get()), unitId_(std::move(unitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(MobileAds& ads, std::string unitId, AdSize size, AdPosition position) {
  // The constructor is private, which rules out make_shared; a shared owner is needed for
  // weak_from_this in LoadAd.
  std::shared_ptr<BannerView> view(new BannerView(ads.weak_from_this(), std::move(unitId), size, position));
  ads.AddBanner(view);
  return view;
}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  auto ads = ads_.lock();
  if (!ads) return;
  ++loadCount_;
  // A load still waiting for its answer does not keep the banner alive.
  std::weak_ptr<BannerView> self = weak_from_this();
  ads->RequestLoad(unitId_, request, [self](const MobileAds::LoadAnswer& answer) {
    auto view = self.lock();
    if (!view || view->destroyed_) return;
    if (answer.filled) {
      // Set before the event, so handlers already see the banner as loaded.
      view->loaded_ = true;
      view->OnBannerAdLoaded.Invoke();
    } else {
      view->OnBannerAdLoadFailed.Invoke(answer.error);
    }
  });
}

void BannerView::Destroy() {
  destroyed_ = true;
  OnBannerAdLoaded.Clear();
  OnBannerAdLoadFailed.Clear();
}

bool BannerView::BelongsTo(const MobileAds& ads) const {
  if (destroyed_ || adsIdentity_ != &ads) return false;
  // A matching address is not enough, as a later layer could be given the same one.
  auto live = ads_.lock();
  return live && !live->IsShutDown();
}

bool BannerView::IsVisible() const {
  if (!loaded_ || !shown_ || destroyed_) return false;
  auto ads = ads_.lock();
  return ads && !ads->IsShutDown();
}

float BannerView::GetHeightInPixels() const {
  auto ads = ads_.lock();
  if (!ads) return 0;
  float w = 0, h = 0;
  ads->SizeInPixels(size_, w, h);
  return h;
}

float BannerView::GetWidthInPixels() const {
  auto ads = ads_.lock();
  if (!ads) return 0;
  float w = 0, h = 0;
  ads->SizeInPixels(size_, w, h);
  return w;
}

}  // namespace engine::ads
