#include "games/menus/sound_toggle.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/image.h"

namespace Menus {

void SoundToggle::FindSoundObject() {
  if (soundObject || soundObjectTag.empty()) return;
  if (engine::SceneObject* found = runtime().FindWithTag(soundObjectTag)) soundObject = found;
}

engine::SoundSource* SoundToggle::Source() const {
  return soundObject ? soundObject->GetComponent<engine::SoundSource>() : nullptr;
}

void SoundToggle::OnCreated() {
  FindSoundObject();
  engine::SoundSource* source = Source();
  const float fallback = source ? source->volume : currentState;
  currentState = runtime().settings().GetFloat(playerPref, fallback);
  SetSound();
}

void SoundToggle::ToggleSound() {
  currentState = currentState == volumeOn ? volumeOff : volumeOn;
  SetSound();
}

void SoundToggle::SetSound() {
  FindSoundObject();
  runtime().settings().SetFloat(playerPref, currentState);
  if (auto* image = object().GetComponent<engine::Image>()) image->color.a = currentState == volumeOn ? 1.f : 0.5f;
  if (engine::SoundSource* source = Source()) {
    source->volume = currentState;
    source->ApplyVolume();
  }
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
