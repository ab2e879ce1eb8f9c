/*
 * Turns pointer and submit input into listener calls, with Press as the one gate for both, and
 * derives the tint from the same conditions.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/group_fader.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && IsLive() && GroupFader::InteractableOf(object()); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) pressed_ = true;
}

// Clears without checking interactable, so a button switched off while held does not look pressed
// once it is usable again.
void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEvent&) { Press(); }

Color Button::CurrentTint() const { return TintUnderFaders(GroupFader::InteractableOf(object())); }

Color Button::TintUnderFaders(bool fadersInteractable) const {
  if (!(interactable && IsLive() && fadersInteractable)) return disabledTint;
  return pressed_ ? pressedTint : normalTint;
}

}  // namespace engine
