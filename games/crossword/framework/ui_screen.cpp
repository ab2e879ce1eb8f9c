#include "games/crossword/framework/ui_screen.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/banner_strip.h"
#include "engine/ui/ui_rect.h"
#include "games/ads/ads_controller.h"

namespace CrosswordGame {
using engine::SceneObject;

engine::UiRect& UIScreen::RectT() const { return object().rect(); }

void UIScreen::Initialize() { SetupScreenToShowBannerAds(); }

void UIScreen::SetupScreenToShowBannerAds() {
  adPlacement = engine::SplitForBannerStrip(object(), static_cast<float>(referenceHeight - bannerHeight),
                                            static_cast<float>(bannerHeight), bannerPosition == BannerPosition::Top,
                                            bannerPlacementColor)
                    .strip;
}

void UIScreen::OnShowing(const std::string&) {
  if (!AdsController::Exists(runtime())) return;
  AdsController* ads = AdsController::Instance(runtime());
  if (!ads || !ads->IsBannerAdsEnabled()) return;
  if (showBannerAd)
    ads->ShowBannerAd(bannerPosition == BannerPosition::Top ? AdsController::BannerPosition::Top
                                                             : AdsController::BannerPosition::Bottom);
  else
    ads->HideBannerAd();
}

}  // namespace CrosswordGame
