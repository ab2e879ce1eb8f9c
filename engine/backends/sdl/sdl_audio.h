#pragma once
// Sound through SDL2_mixer channels. Clips are converted to the device's format once and kept
// while the clip lives. Channel handles are unique, so stopping a sound that already ended never
// stops whatever later took its mixer channel.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/audio.h"

struct Mix_Chunk;

namespace engine::sdl {

class MixerAudioDevice : public AudioDevice {
 public:
  // Opens the audio device; null (logged) when there is none.
  static std::shared_ptr<MixerAudioDevice> Open();
  ~MixerAudioDevice() override;

  int Play(const std::shared_ptr<SoundClip>& clip, float volume, bool loop) override;
  void Stop(int handle) override;
  void SetVolume(int handle, float volume) override;
  bool available() const override { return true; }

 private:
  MixerAudioDevice() = default;
  struct Converted {
    std::weak_ptr<SoundClip> clip;
    size_t samples = 0;
    std::vector<uint8_t> data;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkOf(const std::shared_ptr<SoundClip>& clip);
  int ChannelOf(int handle) const;

  std::unordered_map<const SoundClip*, Converted> chunks_;
  std::vector<int> owner_;  // per mixer channel: the handle playing on it
  int nextHandle_ = 1;
  int frequency_ = 0, channels_ = 0;
  uint16_t format_ = 0;
};

}  // namespace engine::sdl
