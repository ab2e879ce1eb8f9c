#pragma once
// The popup "not_enough_coins": tells the player the coins do not cover the price; its close
// button hides it.
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "games/tavolin/popup/popup.h"

namespace Tavolin::Tilefind {

class NotEnoughCoinsPopup : public engine::ComponentOf<NotEnoughCoinsPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "NotEnoughCoinsPopup";
  NotEnoughCoinsPopup() = default;
  NotEnoughCoinsPopup(const NotEnoughCoinsPopup& o) : ComponentOf(o), closeButton(o.closeButton) {}

  engine::Ref<engine::Button> closeButton;

  // Listens to the close button.
  void Initialize() override;
  // The close button: hides the popup as cancelled.
  void OnCloseClicked();

  void RemapRefs(const engine::RefMap& map) override {
    Popup::RemapRefs(map);
    map.Remap(closeButton);
  }
};

}  // namespace Tavolin::Tilefind
