#pragma once
// A button that switches one reading aid (high contrast or larger text, engine/ui/accessibility.h)
// for every game at once. Like the sound switches it shows its state by its plate (opaque when
// on, half transparent when off) and in words on its state label, so off never reads as disabled.
// Each game builds the button in its own look and wires its click to Toggle.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"

namespace GameAssets {

enum class ReadingAid { HighContrast, LargeText };

// The captions the games use for the two switches.
inline constexpr const char* kHighContrastCaption = "高對比";
inline constexpr const char* kLargeTextCaption = "大字";

class ReadingAidToggle : public engine::ComponentOf<ReadingAidToggle> {
 public:
  static constexpr const char* kTypeName = "ReadingAidToggle";

  ReadingAid aid = ReadingAid::HighContrast;
  engine::Ref<engine::Label> stateLabel;  // reads onText or offText
  std::string onText = "開", offText = "關";
  engine::Color onTextColor = engine::Color::White(), offTextColor = engine::Color::Hex(0x4A3B30);
  // The plate's alpha when off (1 when on); a plate drawn pale already may keep it at 1.
  float offPlateAlpha = 0.5f;

  bool IsOn();
  void Toggle();
  // Shows the stored state (also called when created).
  void Show();

  void OnCreated() override { Show(); }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(stateLabel); }
};

}  // namespace GameAssets
