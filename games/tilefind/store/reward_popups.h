#pragma once
// The popups around the reward-ad buttons: "reward_ad_granted" shows the coins a watched ad
// earned and flies them into the coin counter when claimed; "no_ad" says no ad is ready;
// "store" holds the always-visible reward-ad button. Each closes with its close button.
#include <any>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "games/tavolin/popup/popup.h"

namespace Tavolin::Tilefind {

class RewardAdGrantedPopup : public engine::ComponentOf<RewardAdGrantedPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "RewardAdGrantedPopup";
  RewardAdGrantedPopup() = default;
  RewardAdGrantedPopup(const RewardAdGrantedPopup& o)
      : ComponentOf(o), coinsRewardedText(o.coinsRewardedText), coinMarker(o.coinMarker), coinsRewarded(o.coinsRewarded) {}

  engine::Ref<engine::Label> coinsRewardedText;
  engine::Ref<engine::SceneObject> coinMarker;
  int32_t coinsRewarded = 0;

  // The coins were credited when the reward arrived: this only counts them up on screen.
  void OnClaimButtonClicked();

  void RemapRefs(const engine::RefMap& map) override {
    Popup::RemapRefs(map);
    map.Remap(coinsRewardedText, coinMarker);
  }

 protected:
  void OnShowing(const std::vector<std::any>& inData) override;
};

// A popup that only says something; its close button (when set) hides it as cancelled.
class MessagePopup : public engine::ComponentOf<MessagePopup, Popup> {
 public:
  static constexpr const char* kTypeName = "MessagePopup";
  MessagePopup() = default;
  MessagePopup(const MessagePopup& o) : ComponentOf(o), closeButton(o.closeButton) {}

  engine::Ref<engine::Button> closeButton;

  void Initialize() override;
  void OnCloseClicked() { Hide(true); }

  void RemapRefs(const engine::RefMap& map) override {
    Popup::RemapRefs(map);
    map.Remap(closeButton);
  }
};

}  // namespace Tavolin::Tilefind
