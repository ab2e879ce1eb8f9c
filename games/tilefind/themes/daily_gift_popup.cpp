#include "games/tilefind/themes/daily_gift_popup.h"

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace Tavolin::Tilefind {

engine::UiRect* GiftBox::CoinMarker() const {
  engine::Image* image = giftImage.get();
  return image ? &image->rect() : nullptr;
}

engine::Routine GiftBox::PlayOpenAnimation(std::string, int32_t) { co_return; }

void GiftBox::RemapRefs(const engine::RefMap& map) { map.Remap(giftBase, giftTop, giftContainer, giftImage, giftAmountText); }

void DailyGiftPopup::OnGiftSelected(int32_t) {}

void DailyGiftPopup::RemapRefs(const engine::RefMap& map) {
  Popup::RemapRefs(map);
  for (auto& box : giftBoxes) map.Remap(box);
  map.Remap(giftAnimMarker);
}

void DailyGiftPopup::OnShowing(const std::vector<std::any>&) {}

engine::Routine DailyGiftPopup::GiftSequence(GiftBox*, GiftInfo) { co_return; }

}  // namespace Tavolin::Tilefind
