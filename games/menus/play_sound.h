#pragma once
// Click sound of a button: plays `sound` once on the sound source of the object tagged
// `soundSourceTag` when the button on its object is pressed (and when shown, if asked).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/audio.h"

namespace Jumbla {

class JumblaPlaySound : public engine::ComponentOf<JumblaPlaySound> {
 public:
  static constexpr const char* kTypeName = "JumblaPlaySound";

  std::shared_ptr<engine::SoundClip> sound;
  bool playOnStart = false;
  std::string soundSourceTag = "Sound";

  void PlaySound();

  void OnStart() override;
  void OnEnabled() override;
};

}  // namespace Jumbla
