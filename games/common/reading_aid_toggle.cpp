/*
 * Flips one accessibility option of the runtime and shows the result on the button. The component
 * keeps no on or off state of its own, so IsOn reads the option afresh.
 */
#include "games/common/reading_aid_toggle.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/image.h"

namespace GameAssets {

bool ReadingAidToggle::IsOn() {
  const engine::AccessibilityOptions& o = engine::Accessibility(runtime());
  return aid == ReadingAid::HighContrast ? o.highContrast : o.largeText;
}

void ReadingAidToggle::Toggle() {
  const bool on = !IsOn();
  if (aid == ReadingAid::HighContrast)
    engine::SetHighContrast(runtime(), on);
  else
    engine::SetLargeText(runtime(), on);
  Show();
}

void ReadingAidToggle::Show() {
  const bool on = IsOn();
  // Changes only the alpha, so the plate keeps its colour; a missing image or label is skipped.
  if (auto* image = object().GetComponent<engine::Image>()) image->color.a = on ? 1.f : offPlateAlpha;
  if (auto* label = stateLabel.get()) {
    label->SetText(on ? onText : offText);
    label->color = on ? onTextColor : offTextColor;
  }
}

}  // namespace GameAssets
