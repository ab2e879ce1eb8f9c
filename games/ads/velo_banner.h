#pragma once
// Requests one adaptive banner at the bottom of the screen, once per run of the app: the
// banner view is shared by every VeloBanner in every scene of the run (kept with the runtime,
// so two runtimes in one process each have their own) and is never hidden or destroyed.
#include <memory>

#include "engine/ads/ad_types.h"
#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace engine::ads {
class BannerView;
}

class VeloBanner : public engine::ComponentOf<VeloBanner> {
 public:
  static constexpr const char* kTypeName = "VeloBanner";

  VeloBanner();
  void OnStart() override;
  void RequestBanner();

  // The run's banner (none until requested) and the size it was asked for.
  static std::shared_ptr<engine::ads::BannerView> BannerView(engine::Runtime& runtime);
  static engine::ads::AdSize AdaptiveSize(engine::Runtime& runtime);

 private:
  // What the run shares.
  struct RunState {
    std::shared_ptr<engine::ads::BannerView> bannerView;
    engine::ads::AdSize adaptiveSize;
  };
};
