#include "games/ads/velo_banner.h"

#include "engine/ads/banner_view.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_settings.h"

namespace ads = engine::ads;

std::shared_ptr<ads::BannerView> VeloBanner::bannerView;
ads::AdSize VeloBanner::adaptiveSize;

VeloBanner::VeloBanner() { RegisterMethod("RequestBanner", &VeloBanner::RequestBanner); }

void VeloBanner::OnStart() {
  const engine::ScreenInfo& screen = runtime().screen();
  float width = screen.safeArea.width > 0 ? screen.safeArea.width : static_cast<float>(screen.width);
  ads::MobileAds& layer = ads::MobileAds::For(runtime());
  int widthDp = static_cast<int>(width / layer.GetDeviceScale());
  adaptiveSize = layer.AnchoredAdaptiveSizeForCurrentOrientation(widthDp);
  CallLater("RequestBanner", 1);
}

void VeloBanner::RequestBanner() {
  ads::MobileAds& layer = ads::MobileAds::For(runtime());
  // A banner of an ads layer that has ended (a finished run) does not count.
  if (bannerView && bannerView->BelongsTo(layer)) return;
  std::string unit = engine::AppSettings::Load(runtime().resources()).GetString("adaptive_banner_unit");
  bannerView = ads::BannerView::Create(layer, unit, adaptiveSize, ads::AdPosition::Bottom);
  bannerView->LoadAd(ads::AdRequest{});
}

std::shared_ptr<ads::BannerView> VeloBanner::BannerView() { return bannerView; }
ads::AdSize VeloBanner::AdaptiveSize() { return adaptiveSize; }
