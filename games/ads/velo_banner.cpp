/*
 * Asks for one adaptive bottom banner per runtime. OnStart measures the width and stores the
 * resulting size in the shared RunState; a second later RequestBanner reads it, creates the view
 * and loads it, unless the run already has one.
 */
#include "games/ads/velo_banner.h"

#include "engine/ads/banner_view.h"
#include "engine/ads/mobile_ads.h"
#include "engine/core/runtime.h"
#include "engine/platform/app_settings.h"

namespace ads = engine::ads;

// CallLater finds the method by this name, so the two strings must match.
VeloBanner::VeloBanner() { RegisterMethod("RequestBanner", &VeloBanner::RequestBanner); }

void VeloBanner::OnStart() {
  const engine::ScreenInfo& screen = runtime().screen();
  float width = screen.safeArea.width > 0 ? screen.safeArea.width : static_cast<float>(screen.width);
  ads::MobileAds& layer = ads::MobileAds::For(runtime());
  // Pixels become density-independent units, cut to a whole number: 1000 px at scale 2.5 gives
  // 400.
  int widthDp = static_cast<int>(width / layer.GetDeviceScale());
  runtime().State<RunState>().adaptiveSize = layer.AnchoredAdaptiveSizeForCurrentOrientation(widthDp);
  CallLater("RequestBanner", 1);
}

void VeloBanner::RequestBanner() {
  RunState& run = runtime().State<RunState>();
  // A banner requested by another VeloBanner of this run ends the request here.
  if (run.bannerView) return;
  ads::MobileAds& layer = ads::MobileAds::For(runtime());
  std::string unit = engine::AppSettings::Load(runtime().resources()).GetString("adaptive_banner_unit");
  run.bannerView = ads::BannerView::Create(layer, unit, run.adaptiveSize, ads::AdPosition::Bottom);
  run.bannerView->LoadAd(ads::AdRequest{});
}

std::shared_ptr<ads::BannerView> VeloBanner::BannerView(engine::Runtime& runtime) {
  return runtime.State<RunState>().bannerView;
}
ads::AdSize VeloBanner::AdaptiveSize(engine::Runtime& runtime) { return runtime.State<RunState>().adaptiveSize; }
