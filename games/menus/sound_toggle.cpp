/*
 * Keeps one volume value in step across the settings store, a sound source, the button's image and
 * an optional text label. Creation picks the starting value and a press flips it; both end in
 * SetSound, which stores the value and then updates whichever of those parts exist.
 */
#include "games/menus/sound_toggle.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace Menus {

void SoundToggle::FindSoundObject() {
  // An object already set wins over the tag. SetSound calls this again, so a source that appears
  // after creation is still picked up.
  if (soundObject || soundObjectTag.empty()) return;
  if (engine::SceneObject* found = runtime().FindWithTag(soundObjectTag)) soundObject = found;
}

engine::SoundSource* SoundToggle::Source() const {
  return soundObject ? soundObject->GetComponent<engine::SoundSource>() : nullptr;
}

void SoundToggle::OnCreated() {
  FindSoundObject();
  engine::SoundSource* source = Source();
  // Used only when nothing is stored: the source's own volume, or the default state if there is no
  // source.
  const float fallback = source ? source->volume : currentState;
  currentState = runtime().settings().GetFloat(playerPref, fallback);
  SetSound();
}

void SoundToggle::ToggleSound() {
  // Any value other than volumeOn counts as off, so with the defaults 0.7 goes to 1 first and then
  // to 0.
  currentState = currentState == volumeOn ? volumeOff : volumeOn;
  SetSound();
}

void SoundToggle::SetSound() {
  FindSoundObject();
  runtime().settings().SetFloat(playerPref, currentState);
  if (auto* image = object().GetComponent<engine::Image>()) image->color.a = currentState == volumeOn ? 1.f : 0.5f;
  if (auto* label = stateLabel.get()) {
    const bool on = currentState == volumeOn;
    label->SetText(on ? onText : offText);
    label->color = on ? onTextColor : offTextColor;
  }
  if (engine::SoundSource* source = Source()) {
    source->volume = currentState;
    source->ApplyVolume();
  }
}

engine::Label& AddToggleState(SoundToggle& toggle) {
  engine::Label& label = AddStateLabel(toggle.object());
  toggle.stateLabel = &label;
  const bool on = toggle.currentState == toggle.volumeOn;
  // Shows the state as it is at this call; SetSound rewrites the text and colour later.
  label.SetText(on ? toggle.onText : toggle.offText);
  label.color = on ? toggle.onTextColor : toggle.offTextColor;
  return label;
}

engine::Label& AddStateLabel(engine::SceneObject& button) {
  float fontSize = 48;
  engine::SceneObject* caption = button.FindChild("Label");
  // The caption child may have either name.
  if (!caption) caption = button.FindChild("Text");
  if (caption) {
    if (auto* label = caption->GetComponent<engine::Label>()) {
      fontSize = label->fontSize;
      label->bestFit = true;
      label->minFontSize = fontSize * 0.6f;
    }
    // The caption takes the band from 42% of the height to the top and the state label the band up
    // to 46%; the negative sizes inset both.
    caption->rect().anchorMin = {0, 0.42f};
    caption->rect().anchorMax = {1, 1};
    caption->rect().sizeDelta = {-32, -8};
    caption->rect().anchoredPosition = {0, -4};
  }
  engine::SceneObject& state = button.AddChild("State");
  state.rect().anchorMin = {0, 0};
  state.rect().anchorMax = {1, 0.46f};
  state.rect().sizeDelta = {-32, -8};
  state.rect().anchoredPosition = {0, 6};
  auto& label = state.AddComponent<engine::Label>();
  label.fontSize = fontSize * 0.8f;
  label.bold = true;
  label.bestFit = true;
  label.minFontSize = fontSize * 0.4f;
  label.wrap = false;
  return label;
}

void StoredSoundVolume::OnCreated() {
  auto* source = object().GetComponent<engine::SoundSource>();
  if (!source) return;
  source->volume = runtime().settings().GetFloat(playerPref, source->volume);
  source->ApplyVolume();
}

void SoundToggle::StartSound() {
  if (engine::SoundSource* source = Source()) source->Play();
}

}  // namespace Menus
