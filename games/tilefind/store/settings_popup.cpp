/*
 * Connects the switches of the settings popup with the sound manager and the accessibility
 * options, in both directions. Initialize attaches the listeners once; after that a flipped switch
 * reaches the sound manager through Changed, or the reading aids directly. On opening, OnShowing
 * runs SyncToggles, which copies the stored state back into the switches. The consent button opens
 * another popup through the popup manager.
 */
#include "games/tilefind/store/settings_popup.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/accessibility.h"
#include "games/tavolin/ads/consent_popup.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/sound/sound_manager.h"

namespace Tavolin::Tilefind {

namespace {
SoundManager* Sounds(engine::Runtime& runtime) {
  return SoundManager::Exists(runtime) ? SoundManager::Instance(runtime) : nullptr;
}
}  // namespace

void SettingsPopup::Initialize() {
  // Running the body twice would attach the listeners twice, so one press of the consent button
  // would ask for its popup twice.
  if (isInitialized()) return;
  Popup::Initialize();
  engine::Ref<SettingsPopup> self(this);
  if (ToggleSlider* music = musicToggle.get())
    music->OnValueChanged.AddListener([self](bool on) {
      if (SettingsPopup* p = self.get()) p->Changed(true, on);
    });
  if (ToggleSlider* sound = soundToggle.get())
    sound->OnValueChanged.AddListener([self](bool on) {
      if (SettingsPopup* p = self.get()) p->Changed(false, on);
    });
  if (ToggleSlider* contrast = highContrastToggle.get())
    contrast->OnValueChanged.AddListener([self](bool on) {
      if (SettingsPopup* p = self.get()) engine::SetHighContrast(p->runtime(), on);
    });
  if (ToggleSlider* large = largeTextToggle.get())
    large->OnValueChanged.AddListener([self](bool on) {
      if (SettingsPopup* p = self.get()) engine::SetLargeText(p->runtime(), on);
    });
  if (engine::Button* b = consentButton.get())
    b->onClick.AddListener([self] {
      if (SettingsPopup* p = self.get()) p->OnConsentButtonClicked();
    });
  if (engine::Button* b = closeButton.get())
    b->onClick.AddListener([self] {
      if (SettingsPopup* p = self.get()) p->OnCloseClicked();
    });
}

void SettingsPopup::OnShowing(const std::vector<std::any>&) {
  // The listeners are in place before the switches are synchronised, even if the popup is shown
  // before it was initialised.
  if (!isInitialized()) Initialize();
  SyncToggles();
}

void SettingsPopup::SyncToggles() {
  const engine::AccessibilityOptions& aids = engine::Accessibility(runtime());
  // Both option values are copied into the pairs before the loop starts, so a callback caused by
  // setting the first switch cannot alter the value meant for the second.
  for (auto [toggle, on] : {std::pair{highContrastToggle.get(), aids.highContrast},
                            std::pair{largeTextToggle.get(), aids.largeText}})
    if (toggle) {
      toggle->defaultIsOn = on;
      toggle->SetToggle(on, false);
    }
  SoundManager* sounds = Sounds(runtime());
  // The reading aids are already synchronised at this point; a missing sound manager leaves just
  // the music and sound switches as they were.
  if (!sounds) {
    engine::Log::Error("[SettingsPopup] There is no sound manager; the switches change nothing");
    return;
  }
  // A switch starts at its default when it first runs: the default is the player's choice too,
  // so a first start cannot turn a saved "off" back on.
  if (ToggleSlider* music = musicToggle.get()) {
    music->defaultIsOn = sounds->IsMusicOn();
    music->SetToggle(sounds->IsMusicOn(), false);
  }
  if (ToggleSlider* sound = soundToggle.get()) {
    sound->defaultIsOn = sounds->IsSoundEffectsOn();
    sound->SetToggle(sounds->IsSoundEffectsOn(), false);
  }
}

// One handler serves two switches: music picks the flag to compare and the sound type to set. A
// missing manager is passed over quietly, as SyncToggles has logged it on opening.
void SettingsPopup::Changed(bool music, bool on) {
  SoundManager* sounds = Sounds(runtime());
  if (!sounds) return;
  // Setting the switches to the manager's flags reports them back: only a real change counts.
  const bool current = music ? sounds->IsMusicOn() : sounds->IsSoundEffectsOn();
  if (current == on) return;
  sounds->SetSoundTypeOnOff(music ? SoundType::Music : SoundType::SoundEffect, on);
}

void SettingsPopup::OnConsentButtonClicked() {
  PopupManager* popups = PopupManager::Exists(runtime()) ? PopupManager::Instance(runtime()) : nullptr;
  if (!popups) {
    engine::Log::Error("[SettingsPopup] No popup manager to open the consent popup");
    return;
  }
  popups->Show(ConsentPopup::kPopupId);
}

}  // namespace Tavolin::Tilefind
