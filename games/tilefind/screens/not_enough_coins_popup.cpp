/*
 * Hooks the popup's close button to hiding it as cancelled, once, when the popup is initialized.
 */
#include "games/tilefind/screens/not_enough_coins_popup.h"

#include "engine/core/log.h"

namespace Tavolin::Tilefind {

void NotEnoughCoinsPopup::Initialize() {
  // Without this a repeat call would add a second close listener.
  if (isInitialized()) return;
  Popup::Initialize();
  engine::Button* button = closeButton.get();
  if (!button) {
    engine::Log::Error("[NotEnoughCoinsPopup] closeButton is not set; the popup closes only through the back key");
    return;
  }
  // The Ref lets the listener skip a popup that is gone.
  engine::Ref<NotEnoughCoinsPopup> self(this);
  button->onClick.AddListener([self] {
    if (NotEnoughCoinsPopup* p = self.get()) p->OnCloseClicked();
  });
}

void NotEnoughCoinsPopup::OnCloseClicked() { Hide(true); }

}  // namespace Tavolin::Tilefind
