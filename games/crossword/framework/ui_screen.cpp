#include "games/crossword/framework/ui_screen.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_rect.h"
#include "games/ads/ads_controller.h"

namespace CrosswordGame {
using engine::SceneObject;

engine::UiRect& UIScreen::RectT() const { return object().rect(); }

void UIScreen::Initialize() { SetupScreenToShowBannerAds(); }

void UIScreen::SetupScreenToShowBannerAds() {
  SceneObject& self = object();
  std::vector<SceneObject*> others;
  for (auto& c : self.children()) others.push_back(c.get());
  SceneObject& content = self.AddChild("screen_content");
  content.AddComponent<engine::LayoutElement>().preferredHeight = static_cast<float>(referenceHeight - bannerHeight);
  for (SceneObject* o : others) o->SetParent(content);
  SceneObject& strip = self.AddChild("ad_placement");
  strip.AddComponent<engine::LayoutElement>().preferredHeight = static_cast<float>(bannerHeight);
  strip.AddComponent<engine::Image>().color = bannerPlacementColor;
  adPlacement = &strip;
  if (bannerPosition == BannerPosition::Top) strip.MoveFirst();
  else strip.MoveLast();
  auto& layout = self.AddComponent<engine::VerticalLayout>();
  layout.controlChildWidth = true;
  layout.controlChildHeight = true;
  layout.childForceExpandWidth = true;
  layout.childForceExpandHeight = false;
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
