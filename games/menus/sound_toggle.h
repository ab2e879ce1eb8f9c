#pragma once
// A button that switches one sound source between an "on" and an "off" volume and remembers the
// choice in the settings store. Its own image shows the state: opaque when on, half transparent
// otherwise; a state label (AddToggleState) says it in words, so off never reads as disabled. Three components share this behaviour: ToggleMusic (menus, default tag
// "GameController"), Jumbla::Types::JumblaToggleSound and Pairo::Types::PairoToggleSound
// (default tag "Sound").
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"

namespace engine {
class SoundSource;
}  // namespace engine

namespace Menus {

// The settings key of the sound-effects state that the toggles share by default.
inline constexpr const char* kSoundVolumeKey = "SoundVolume";

class SoundToggle : public engine::Component {
 public:
  explicit SoundToggle(std::string defaultTag) : soundObjectTag(std::move(defaultTag)) {}

  std::string soundObjectTag;                     // object whose sound source is controlled
  engine::Ref<engine::SceneObject> soundObject;   // set by the scene or found by the tag
  std::string playerPref = kSoundVolumeKey;       // settings key of the state
  float currentState = 1;
  float volumeOn = 1;
  float volumeOff = 0;
  engine::Ref<engine::Label> stateLabel;  // reads onText or offText
  std::string onText = "開", offText = "關";
  // Full strength in both states; dark over the faded plate of off.
  engine::Color onTextColor = engine::Color::White(), offTextColor = engine::Color::Hex(0x4A3B30);

  void ToggleSound();
  void SetSound();

  void OnCreated() override;
  void RemapRefs(const engine::RefMap& m) override { m.Remap(soundObject, stateLabel); }

 protected:
  void StartSound();

 private:
  void FindSoundObject();
  engine::SoundSource* Source() const;
};

// Gives the toggle's button a state label "State" in its lower part (the caption moves above it)
// and makes it the toggle's `stateLabel`.
engine::Label& AddToggleState(SoundToggle& toggle);
// The same state label on any switch button (the reading-aid switches use it too).
engine::Label& AddStateLabel(engine::SceneObject& button);

// Sits on a sound source's object and gives the source the volume stored under `playerPref`
// when it is created, so the player's stored choice holds from the first frame of every scene,
// also where no toggle is in view (a toggle on a closed pause panel starts only when shown).
// Nothing stored: the source keeps its volume.
class StoredSoundVolume : public engine::ComponentOf<StoredSoundVolume> {
 public:
  static constexpr const char* kTypeName = "StoredSoundVolume";
  std::string playerPref = kSoundVolumeKey;

  void OnCreated() override;
};

class ToggleMusic : public engine::ComponentOf<ToggleMusic, SoundToggle> {
 public:
  static constexpr const char* kTypeName = "ToggleMusic";
  ToggleMusic() : ComponentOf("GameController") {}
};

}  // namespace Menus

namespace Jumbla::Types {
class JumblaToggleSound : public engine::ComponentOf<JumblaToggleSound, Menus::SoundToggle> {
 public:
  static constexpr const char* kTypeName = "JumblaToggleSound";
  JumblaToggleSound() : ComponentOf("Sound") {}
  using SoundToggle::StartSound;
};
}  // namespace Jumbla::Types

namespace Pairo::Types {
class PairoToggleSound : public engine::ComponentOf<PairoToggleSound, Menus::SoundToggle> {
 public:
  static constexpr const char* kTypeName = "PairoToggleSound";
  PairoToggleSound() : ComponentOf("Sound") {}
  using SoundToggle::StartSound;
};
}  // namespace Pairo::Types
