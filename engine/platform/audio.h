#pragma once
// Sound clips, the audio device behind them, and the sound source component.
// Whether a source is playing follows the clip's length on the real clock, so games behave
// the same with no sound device at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct SoundClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // mono
  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
  static std::shared_ptr<SoundClip> Silent(std::string name, float seconds, int rate = 8000);
};

// Plays clips on channels. The headless device plays nothing.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Returns a channel id (>= 0), or -1 when nothing could be played.
  virtual int Play(const std::shared_ptr<SoundClip>& clip, float volume, bool loop) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  virtual bool available() const = 0;
};

class NullAudioDevice : public AudioDevice {
 public:
  int Play(const std::shared_ptr<SoundClip>& clip, float, bool) override {
    ++played;
    lastClip = clip ? clip->name : std::string();
    return -1;
  }
  void Stop(int) override {}
  void SetVolume(int, float) override {}
  bool available() const override { return false; }
  int played = 0;
  std::string lastClip;
};

class SoundSource : public ComponentOf<SoundSource> {
 public:
  static constexpr const char* kTypeName = "SoundSource";
  SoundSource() = default;
  SoundSource(const SoundSource& o)
      : ComponentOf(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnStart(o.playOnStart), mute(o.mute) {}

  std::shared_ptr<SoundClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnStart = false;
  bool mute = false;

  void Play();
  void PlayDelayed(float seconds);  // real seconds
  // Plays `c` once over whatever is playing, at volume * scale; does not change `clip`.
  void PlayOneShot(const std::shared_ptr<SoundClip>& c, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const;
  // True while a PlayDelayed start is waiting for its time (IsPlaying is still false).
  bool IsScheduled() const { return pendingStart_ >= 0; }
  // Re-applies volume/mute to what is playing (call after changing them).
  void ApplyVolume();

  void OnStart() override;
  void OnFrame() override;
  void OnDisabled() override { Stop(); }
  void OnDestroyed() override { Stop(); }

 private:
  void StartNow();
  int channel_ = -1;
  double startedAt_ = -1;  // real time the main clip started; <0 when not playing
  double pendingStart_ = -1;
  struct OneShot {
    int channel;
    double endsAt;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
