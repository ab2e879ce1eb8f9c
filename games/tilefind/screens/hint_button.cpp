#include "games/tilefind/screens/hint_button.h"

#include "engine/core/scene_object.h"

namespace Tavolin::Tilefind {

void HintButton::OnClicked() {}
void HintButton::OnStart() {}
void HintButton::OnDestroyed() {}
void HintButton::UpdateState() {}
void HintButton::OnHintAmountUpdated(const std::string&) {}

}  // namespace Tavolin::Tilefind
