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
  // Closed again: lid and base shown, the content hidden in the box.
  void ResetBox();

  void RemapRefs(const engine::RefMap& map) override;
};

class DailyGiftPopup : public engine::ComponentOf<DailyGiftPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "DailyGiftPopup";
  DailyGiftPopup() = default;
  DailyGiftPopup(const DailyGiftPopup& o)
      : ComponentOf(o),
        giftBoxes(o.giftBoxes),
        giftAnimMarker(o.giftAnimMarker),
        giftAnimCurve(o.giftAnimCurve),
        contentContainer(o.contentContainer) {}

  // Each on a button (on the box's object or above it) whose click calls OnGiftSelected(index);
  // the popup wires the buttons when it is initialised.
  std::vector<engine::Ref<GiftBox>> giftBoxes;
  engine::Ref<engine::SceneObject> giftAnimMarker;
  engine::AnimationCurve giftAnimCurve = engine::AnimationCurve::EaseInOut();
  // What fades out while the chosen box opens (the title and the other boxes); may be unset.
  engine::Ref<engine::SceneObject> contentContainer;

  void Initialize() override;

  void OnGiftSelected(int32_t index);
  // The gift the last pick gave (for tests and the coin display).
  const std::optional<GiftInfo>& pickedGift() const { return pickedGift_; }

  void RemapRefs(const engine::RefMap& map) override;

 protected:
  void OnShowing(const std::vector<std::any>& inData) override;
  // Closed before its coins flew (the back key): the counter shows the balance at once.
  void OnHiding() override;

 private:
  engine::Routine GiftSequence(engine::Ref<GiftBox> box, GiftInfo gift);
  void SetBoxesInteractable(bool on);
  void FlyCoins(GiftBox* box, int32_t amount);
  // Where each box was when the popup was first shown, to put it back for the next showing.
  struct BoxPlace {
    engine::Ref<engine::SceneObject> parent;
    int siblingIndex = 0;
    engine::Vec2 anchoredPosition;
    engine::Vec3 localScale;
  };
  std::vector<BoxPlace> places_;
  std::optional<GiftInfo> pickedGift_;
  bool picking_ = false;
  bool coinsShown_ = false;  // the picked coins flew, or there were none to show
  bool wired_ = false;
};

// The popup "daily_gift" laid out for the 1080 x 1920 portrait canvas: a dimmed backdrop, a
// panel with the title and `boxCount` closed boxes in a row, each on its own button, and the
// marker in the middle where the chosen box opens. Made hidden under `parent`; the scene lists
// it with the popup manager under DailyGiftManager::kPopupId.
DailyGiftPopup& BuildDailyGiftPopup(engine::SceneObject& parent, int boxCount = 3);

}  // namespace Tavolin::Tilefind
