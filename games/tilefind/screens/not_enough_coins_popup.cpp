#include "games/tilefind/screens/not_enough_coins_popup.h"

namespace Tavolin::Tilefind {

void NotEnoughCoinsPopup::Initialize() { Popup::Initialize(); }
void NotEnoughCoinsPopup::OnCloseClicked() { Hide(true); }

}  // namespace Tavolin::Tilefind
