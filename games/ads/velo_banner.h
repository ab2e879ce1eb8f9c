#pragma once
// Requests one adaptive banner at the bottom of the screen, once per run of the app: the
// banner view is shared by every VeloBanner in every scene and is never hidden or destroyed.
#include <memory>

#include "engine/ads/ad_types.h"
#include "engine/core/component.h"

namespace engine::ads {
class BannerView;
}

class VeloBanner : public engine::ComponentOf<VeloBanner> {
 public:
  static constexpr const char* kTypeName = "VeloBanner";

  VeloBanner();
  void OnStart() override;
  void RequestBanner();

  // The run's banner (none until requested, and none once the ads layer it belonged to has
  // ended) and the size it was asked for.
  static std::shared_ptr<engine::ads::BannerView> BannerView();
  static engine::ads::AdSize AdaptiveSize();

 private:
  static std::shared_ptr<engine::ads::BannerView> bannerView;
  static engine::ads::AdSize adaptiveSize;
};
