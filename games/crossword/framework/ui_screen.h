#pragma once
// A full screen of the crossword scene ("main", "sections", "game"). Screens slide in and out
// horizontally; each reserves a strip for a banner advertisement at its top or bottom.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace CrosswordGame {

enum class BannerPosition : int32_t { Top = 0, Bottom = 1 };

class UIScreen : public engine::ComponentOf<UIScreen> {
 public:
  static constexpr const char* kTypeName = "UIScreen";
  std::string id;
  std::vector<engine::Ref<engine::SceneObject>> worldObjects;
  bool showBannerAd = false;
  BannerPosition bannerPosition = BannerPosition::Bottom;
  // Clear: with no banner showing, the band kept for one shows the screen's own backdrop.
  engine::Color bannerPlacementColor{0, 0, 0, 0};
  int32_t referenceHeight = 1920;
  int32_t bannerHeight = 130;
  engine::Ref<engine::SceneObject> adPlacement;
  // The band follows the real height of the advertising controller's banner (when there is one)
  // instead of `bannerHeight`, so no strip shows above or under the banner.
  bool fitBandToBanner = false;

  engine::UiRect& RectT() const;
  virtual void Initialize();
  virtual void OnShowing(const std::string& data);
  void OnAfterFrame() override;

  void RemapRefs(const engine::RefMap& m) override {
    for (auto& w : worldObjects) w.Remap(m);
    m.Remap(adPlacement);
  }

 private:
  void SetupScreenToShowBannerAds();
  void SetBandHeight(float height);
  float bandHeight_ = -1;
};

}  // namespace CrosswordGame
