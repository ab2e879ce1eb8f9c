#include "games/menus/play_sound.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace Jumbla {

void JumblaPlaySound::OnStart() {
  // A runtime listener: a copy of this object adds its own at its start.
  auto* button = object().GetComponent<engine::Button>();
  if (!button) return;
  engine::Ref<JumblaPlaySound> self(this);
  button->onClick.AddListener([self] {
    if (self) self->PlaySound();
  });
}

void JumblaPlaySound::OnEnabled() {
  if (playOnStart) PlaySound();
}

void JumblaPlaySound::PlaySound() {
  if (soundSourceTag.empty() || !sound) return;
  engine::SceneObject* holder = runtime().FindWithTag(soundSourceTag);
  if (!holder) return;
  if (auto* source = holder->GetComponent<engine::SoundSource>()) source->PlayOneShot(sound);
}

}  // namespace Jumbla
