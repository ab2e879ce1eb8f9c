#pragma once
// The consent popup of the word-grid scene: says what personalised ads mean and asks the player
// to choose; the two buttons answer the ads manager with SetConsentStatus(1) (personalised) or
// SetConsentStatus(0) (not personalised) and close the popup. The manager opens it by its id
// when consent is needed and unknown; the settings popup may open it again to change the answer.
#include <string>

#include "games/tavolin/popup/popup.h"

namespace engine {
class SceneObject;
}

namespace Tavolin {

class ConsentPopup : public engine::ComponentOf<ConsentPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "ConsentPopup";
  static constexpr const char* kPopupId = "consent";
  ConsentPopup() = default;
  ConsentPopup(const ConsentPopup& o) = default;

  // The player's answer: 1 personalised, 0 not.
  void Answer(int status);
};

// Builds the popup (inactive) under `canvas` as "ConsentPopup", with the buttons
// "ConsentPopup/Box/PersonalizedButton" and "ConsentPopup/Box/NonPersonalizedButton".
ConsentPopup& BuildConsentPopup(engine::SceneObject& canvas);

}  // namespace Tavolin
