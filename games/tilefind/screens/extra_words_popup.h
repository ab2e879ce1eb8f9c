#pragma once
// The popup "extra_words": the extra words found so far in sorted order, how full the meter
// is and the reward it pays when full.
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "games/tavolin/popup/popup.h"

namespace Tavolin {
class ObjectPool;
}

namespace Tavolin::Tilefind {

class ExtraWordsPopup : public engine::ComponentOf<ExtraWordsPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "ExtraWordsPopup";
  ExtraWordsPopup() = default;
  ExtraWordsPopup(const ExtraWordsPopup& o)
      : ComponentOf(o),
        rewardAmountText(o.rewardAmountText),
        progressSlider(o.progressSlider),
        noWordsContainer(o.noWordsContainer),
        extraWordsListContainer(o.extraWordsListContainer),
        extraWordsTextTemplate(o.extraWordsTextTemplate) {}

  engine::Ref<engine::Label> rewardAmountText;
  engine::Ref<engine::Slider> progressSlider;
  engine::Ref<engine::SceneObject> noWordsContainer;
  engine::Ref<engine::SceneObject> extraWordsListContainer;
  engine::Ref<engine::Label> extraWordsTextTemplate;

  // Makes the label pool (one label ready, inside the list container).
  void Initialize() override;
  // The close button: hides the popup as cancelled.
  void OnCloseClicked() { Hide(true); }

  void RemapRefs(const engine::RefMap& map) override {
    Popup::RemapRefs(map);
    map.Remap(rewardAmountText, progressSlider, noWordsContainer, extraWordsListContainer, extraWordsTextTemplate);
  }

 protected:
  // Data: reward (int32), fill fraction (float), found extra words (std::vector<engine::Text>).
  void OnShowing(const std::vector<std::any>& inData) override;

  std::shared_ptr<ObjectPool> extraWordsTextPool;
};

}  // namespace Tavolin::Tilefind
