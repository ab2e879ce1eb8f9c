#pragma once
// What the word-grid screens need to know of the banner advertisement: whether banners are on,
// the banner's height in pixels and where it sits, and whether the advertising manager has
// finished initialising (with an event for that moment). The advertising manager fills it in;
// it is the runtime's own, so two runtimes never share it.
#include "engine/ads/ad_types.h"
#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace Tavolin {

struct BannerFacts {
  bool initialised = false;
  bool bannerAdsEnabled = false;
  float bannerHeightPixels = 0;
  engine::ads::AdPosition position = engine::ads::AdPosition::Bottom;
  bool bannerShown = false;  // what the screens last asked for
  engine::Event<> OnInitialised;

  bool IsTop() const {
    return position == engine::ads::AdPosition::Top || position == engine::ads::AdPosition::TopLeft ||
           position == engine::ads::AdPosition::TopRight;
  }
  // Called by the advertising manager when it is ready.
  void MarkInitialised() {
    initialised = true;
    OnInitialised.Invoke();
  }
  static BannerFacts& Of(engine::Runtime& runtime) { return runtime.State<BannerFacts>(); }
};

}  // namespace Tavolin
