/*
 * Splits a screen into content and a banner band, and shows or hides the banner when the screen is
 * about to appear. Initialize builds the split and stores the band in adPlacement; afterwards
 * OnAfterFrame can resize it to the real banner height.
 */
#include "games/crossword/framework/ui_screen.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include <algorithm>

#include "engine/ui/banner_strip.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_rect.h"
#include "games/ads/ads_controller.h"

namespace CrosswordGame {
using engine::SceneObject;

engine::UiRect& UIScreen::RectT() const { return object().rect(); }

void UIScreen::Initialize() { SetupScreenToShowBannerAds(); }

void UIScreen::SetupScreenToShowBannerAds() {
  // With the default sizes the content gets 1920 - 130 = 1790 and the band 130.
  adPlacement = engine::SplitForBannerStrip(object(), static_cast<float>(referenceHeight - bannerHeight),
                                            static_cast<float>(bannerHeight), bannerPosition == BannerPosition::Top,
                                            bannerPlacementColor)
                    .strip;
}

void UIScreen::OnAfterFrame() {
  if (!fitBandToBanner || !adPlacement || !AdsController::Exists(runtime())) return;
  // A height of zero is ignored, so the band keeps its last size while no banner height is
  // reported.
  if (AdsController* ads = AdsController::Instance(runtime()))
    if (const float height = ads->BannerHeight(); height > 0) SetBandHeight(height);
}

// Needs a set adPlacement, which OnAfterFrame checks. Band and content always add up to
// referenceHeight: 150 of 1920 leaves 1770. bandHeight_ starts at -1, so the first height is
// applied even if it is 0.
void UIScreen::SetBandHeight(float height) {
  height = std::clamp(height, 0.f, static_cast<float>(referenceHeight));
  if (height == bandHeight_) return;
  bandHeight_ = height;
  if (auto* band = adPlacement->GetComponent<engine::LayoutElement>()) band->preferredHeight = height;
  if (SceneObject* content = object().FindChild("screen_content"))
    if (auto* element = content->GetComponent<engine::LayoutElement>())
      element->preferredHeight = static_cast<float>(referenceHeight) - height;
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
