#pragma once
// Plays the word-grid scene's sounds by id: one-shot effects and looping music, each kind
// switched on and off by the player; the two switches are kept in the save file's
// "sound_manager" section. ButtonSound makes a button play a sound when clicked.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/singleton_component.h"
#include "engine/json/json.h"
#include "games/tavolin/save/saveable.h"

namespace engine {
struct SoundClip;
class SoundSource;
}  // namespace engine

namespace Tavolin {

enum class SoundType { SoundEffect = 0, Music = 1 };

struct SoundInfo {
  std::string id;
  std::shared_ptr<engine::SoundClip> audioClip;
  SoundType type = SoundType::SoundEffect;
  bool playAndLoopOnStart = false;
  float clipVolume = 1.0f;
};

struct PlayingSound {
  SoundInfo soundInfo;
  engine::Ref<engine::SoundSource> audioSource;
};

class SoundManager : public engine::ComponentOf<SoundManager, engine::SingletonComponent<SoundManager>>, public ISaveable {
 public:
  static constexpr const char* kTypeName = "SoundManager";
  SoundManager() = default;
  // A copy has the configuration, plays nothing and starts with both switches on.
  SoundManager(const SoundManager& o) : ComponentOf(o), ISaveable(o), soundInfos(o.soundInfos) {}

  std::vector<SoundInfo> soundInfos;

  void Play(const std::string& id);
  void Play(const std::string& id, bool loop, float playDelay);
  void Stop(const std::string& id);
  void Stop(SoundType type);
  void SetSoundTypeOnOff(SoundType type, bool on);
  bool IsMusicOn() const { return isMusicOn_; }
  bool IsSoundEffectsOn() const { return isSoundEffectsOn_; }

  const std::vector<PlayingSound>& playingSounds() const { return playingSounds_; }
  const std::vector<PlayingSound>& loopingSounds() const { return loopingSounds_; }

  std::string SaveId() const override { return "sound_manager"; }
  engine::json::Value Save() override;

  void OnStart() override;
  void OnFrame() override;

 protected:
  void OnSingletonCreated() override;

 private:
  bool IsOn(SoundType type) const { return type == SoundType::Music ? isMusicOn_ : isSoundEffectsOn_; }
  void PlayStartLoops(SoundType type);
  template <typename Pred>
  void StopWhere(Pred pred);

  std::vector<PlayingSound> playingSounds_;
  std::vector<PlayingSound> loopingSounds_;
  bool isMusicOn_ = true;
  bool isSoundEffectsOn_ = true;
};

class ButtonSound : public engine::ComponentOf<ButtonSound> {
 public:
  static constexpr const char* kTypeName = "ButtonSound";
  ButtonSound() = default;
  ButtonSound(const ButtonSound& o) : ComponentOf(o), soundId(o.soundId) {}
  std::string soundId;
  void OnCreated() override;
};

// A sound entry whose clip comes from the sound library by name.
SoundInfo NamedSound(const std::string& id, SoundType type = SoundType::SoundEffect, bool playAndLoopOnStart = false,
                     float clipVolume = 1.0f);

}  // namespace Tavolin
