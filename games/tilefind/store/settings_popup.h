#pragma once
// The settings popup: the music and sound switches, bound to the sound manager (which keeps
// them in the save file), the reading aids shared by every game (high contrast, larger text: kept
// in the settings), and a button that opens the ads consent popup "consent" again.
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "games/tavolin/popup/popup.h"
#include "games/tavolin/ui/toggle_slider.h"

namespace Tavolin::Tilefind {

class SettingsPopup : public engine::ComponentOf<SettingsPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "SettingsPopup";
  SettingsPopup() = default;
  SettingsPopup(const SettingsPopup& o)
      : ComponentOf(o), musicToggle(o.musicToggle), soundToggle(o.soundToggle),
        highContrastToggle(o.highContrastToggle), largeTextToggle(o.largeTextToggle), consentButton(o.consentButton),
        closeButton(o.closeButton) {}

  engine::Ref<ToggleSlider> musicToggle;
  engine::Ref<ToggleSlider> soundToggle;
  engine::Ref<ToggleSlider> highContrastToggle;
  engine::Ref<ToggleSlider> largeTextToggle;
  engine::Ref<engine::Button> consentButton;
  engine::Ref<engine::Button> closeButton;

  // Listens to the switches and the buttons.
  void Initialize() override;
  void OnConsentButtonClicked();
  void OnCloseClicked() { Hide(true); }

  void RemapRefs(const engine::RefMap& map) override {
    Popup::RemapRefs(map);
    map.Remap(musicToggle, soundToggle, highContrastToggle, largeTextToggle, consentButton, closeButton);
  }

 protected:
  // Puts the switches where the sound manager's flags are, without animation.
  void OnShowing(const std::vector<std::any>& inData) override;

 private:
  void SyncToggles();
  void Changed(bool music, bool on);
};

}  // namespace Tavolin::Tilefind
