#pragma once
// Making room for the banner advertisement.
// AdjustLayoutForBanner splits its element into "screen_content" and an "ad_placement" strip of
// the banner's height (when banners are on). AdjustLayoutForSafeArea gives its element a top or
// bottom margin for the banner when `adjustForBannerAd` is set; screens derive from it.
#include "engine/core/ref.h"
#include "games/tavolin/ui/ui_helper.h"

namespace engine {
class SceneObject;
}

namespace Tavolin {

class AdjustLayoutForBanner : public engine::ComponentOf<AdjustLayoutForBanner, UIHelper> {
 public:
  static constexpr const char* kTypeName = "AdjustLayoutForBanner";
  static constexpr float kContentGap = 180;  // units the content leaves free beside the banner
  AdjustLayoutForBanner() = default;
  AdjustLayoutForBanner(const AdjustLayoutForBanner& o) : ComponentOf(o) {}

  engine::SceneObject* adPlacement() const { return adPlacement_.get(); }
  void OnStart() override;

 private:
  engine::Ref<engine::SceneObject> adPlacement_;
};

class AdjustLayoutForSafeArea : public engine::ComponentOf<AdjustLayoutForSafeArea, UIHelper> {
 public:
  static constexpr const char* kTypeName = "AdjustLayoutForSafeArea";
  static constexpr float kBottomFactor = 1.8f;
  AdjustLayoutForSafeArea() = default;
  AdjustLayoutForSafeArea(const AdjustLayoutForSafeArea& o) : ComponentOf(o), adjustForBannerAd(o.adjustForBannerAd) {}

  bool adjustForBannerAd = false;

  // Sets the margins from what is known of the banner now.
  void ApplyMargins();
  void OnStart() override;
  void OnDestroyed() override;

 private:
  int initListener_ = 0;
};

}  // namespace Tavolin
