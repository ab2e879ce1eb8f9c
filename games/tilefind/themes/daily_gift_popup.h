#pragma once
// The daily gift popup: closed boxes to pick from; the picked one moves to the middle, opens and
// shows the gift, and coins fly to the coin display.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/curve.h"
#include "games/tavolin/popup/popup.h"
#include "games/tilefind/themes/daily_gift_manager.h"

namespace engine {
class Image;
class Label;
class SceneObject;
class UiRect;
}  // namespace engine

namespace Tavolin::Tilefind {

class GiftBox : public engine::ComponentOf<GiftBox> {
 public:
  static constexpr const char* kTypeName = "GiftBox";
  GiftBox() = default;
  GiftBox(const GiftBox& o)
      : ComponentOf(o),
        giftBase(o.giftBase),
        giftTop(o.giftTop),
        giftContainer(o.giftContainer),
        giftImage(o.giftImage),
        giftAmountText(o.giftAmountText) {}

  engine::Ref<engine::SceneObject> giftBase;
  engine::Ref<engine::SceneObject> giftTop;        // the lid
  engine::Ref<engine::SceneObject> giftContainer;  // the content that rises out of the box
  engine::Ref<engine::Image> giftImage;
  engine::Ref<engine::Label> giftAmountText;

  // The rectangle of giftImage: flying coins start there.
  engine::UiRect* CoinMarker() const;
  // Opens the box showing the picture and "x" followed by the amount.
  engine::Routine PlayOpenAnimation(std::string giftPicture, int32_t amount);

  void RemapRefs(const engine::RefMap& map) override;
};

class DailyGiftPopup : public engine::ComponentOf<DailyGiftPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "DailyGiftPopup";
  DailyGiftPopup() = default;
  DailyGiftPopup(const DailyGiftPopup& o)
      : ComponentOf(o), giftBoxes(o.giftBoxes), giftAnimMarker(o.giftAnimMarker), giftAnimCurve(o.giftAnimCurve) {}

  std::vector<engine::Ref<GiftBox>> giftBoxes;  // each on a button that calls OnGiftSelected(index)
  engine::Ref<engine::SceneObject> giftAnimMarker;
  engine::AnimationCurve giftAnimCurve = engine::AnimationCurve::EaseInOut();

  void OnGiftSelected(int32_t index);
  // The gift the last pick gave (for tests and the coin display).
  const std::optional<GiftInfo>& pickedGift() const { return pickedGift_; }

  void RemapRefs(const engine::RefMap& map) override;

 protected:
  void OnShowing(const std::vector<std::any>& inData) override;

 private:
  engine::Routine GiftSequence(GiftBox* box, GiftInfo gift);
  std::optional<GiftInfo> pickedGift_;
  bool picking_ = false;
};

}  // namespace Tavolin::Tilefind
