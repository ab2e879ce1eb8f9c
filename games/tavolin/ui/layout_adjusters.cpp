/*
 * Both adjusters turn the banner's pixel height from BannerFacts into layout units, one by the
 * ratio of its own height to the screen's, the other by the canvas scale. The first splits its
 * element once at start. The second sets its margins at start and again when the facts report that
 * they are initialised.
 */
#include "games/tavolin/ui/layout_adjusters.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/banner_strip.h"
#include "games/tavolin/ui/banner_facts.h"

namespace Tavolin {

void AdjustLayoutForBanner::OnStart() {
  const BannerFacts& facts = BannerFacts::Of(runtime());
  if (!facts.bannerAdsEnabled) return;
  const float height = RectT().size().y;
  const float screenHeight = static_cast<float>(std::max(1, runtime().screen().height));
  // A 100-pixel banner on a 2000-pixel screen takes 50 units of an element 1000 high, which leaves
  // 1000 - 50 - 180 = 770 for the content.
  const float b = facts.bannerHeightPixels * height / screenHeight;
  // Never a negative height, however tall the banner is against the element.
  const float content = std::max(0.f, height - b - kContentGap);
  engine::BannerStripSplit split = engine::SplitForBannerStrip(object(), content, b, facts.IsTop(), {0, 0, 0, 1});
  adPlacement_ = split.strip;
}

void AdjustLayoutForSafeArea::ApplyMargins() {
  const BannerFacts& facts = BannerFacts::Of(runtime());
  float top = 0, bottom = 0;
  if (adjustForBannerAd && facts.bannerAdsEnabled) {
    const float b = facts.bannerHeightPixels;
    if (facts.IsTop()) top = b;
    else bottom = kBottomFactor * b;
  }
  const float scale = runtime().screen().CanvasScale();
  if (scale > 0) {
    top /= scale;
    bottom /= scale;
  }
  engine::UiRect& r = RectT();
  // Both y offsets are replaced, not added to, so a second call does not stack margins.
  r.SetOffsetMax({r.offsetMax().x, -top});
  r.SetOffsetMin({r.offsetMin().x, bottom});
}

void AdjustLayoutForSafeArea::OnStart() {
  ApplyMargins();
  BannerFacts& facts = BannerFacts::Of(runtime());
  if (!facts.initialised) {
    // The listener holds a handle instead of a bare pointer, so a late call finds nothing once
    // this component has gone.
    engine::Ref<AdjustLayoutForSafeArea> self(this);
    initListener_ = facts.OnInitialised.AddListener([self] {
      if (auto* s = self.get()) s->ApplyMargins();
    });
  }
}

void AdjustLayoutForSafeArea::OnDestroyed() {
  if (initListener_) BannerFacts::Of(runtime()).OnInitialised.RemoveListener(initListener_);
  initListener_ = 0;
}

}  // namespace Tavolin
