/*
 * Moves the UI selection to a chosen control on enabling and can hand it back later.
 */
#include "games/menus/select_button.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_events.h"

namespace Menus {

void SelectButton::OnEnabled() {
  engine::UiEvents& events = runtime().uiEvents();
  // Read before SetSelected below replaces it.
  previousButton = events.selected();
  if (selectedButton) events.SetSelected(selectedButton.get());
}

void SelectButton::OnFrame() {
  engine::UiEvents& events = runtime().uiEvents();
  // Fills an empty selection only; a control the player picked stays selected.
  if (forceSelect && !events.selected() && selectedButton) events.SetSelected(selectedButton.get());
}

void SelectButton::RevertSelection() { runtime().uiEvents().SetSelected(previousButton.get()); }

}  // namespace Menus
