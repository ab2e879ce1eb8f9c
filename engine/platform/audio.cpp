/*
 * Keeps a source's state in two clock values, startedAt_ and pendingStart_, where a negative value
 * means none. Play and a delay that has run out in OnFrame both go through StartNow, which stops
 * the previous sound first. The channel id from the device serves only Stop and ApplyVolume.
 */
#include "engine/platform/audio.h"

#include "engine/core/runtime.h"

namespace engine {

std::shared_ptr<SoundClip> SoundClip::Silent(std::string name, float seconds, int rate) {
  auto c = std::make_shared<SoundClip>();
  c->name = std::move(name);
  c->sampleRate = rate;
  c->samples.assign(static_cast<size_t>(seconds * rate), 0);
  return c;
}

void SoundSource::OnStart() {
  if (playOnStart) Play();
}

void SoundSource::StartNow() {
  Stop();
  if (!clip || !objectPtr()) return;
  startedAt_ = runtime().time().unscaledTime;
  // A muted source still starts, at volume 0, so its time runs and ApplyVolume can make it audible
  // midway.
  channel_ = runtime().audio().Play(clip, mute ? 0.f : volume, loop);
}

void SoundSource::Play() {
  pendingStart_ = -1;
  StartNow();
}

void SoundSource::PlayDelayed(float seconds) {
  if (!objectPtr()) return;
  Stop();
  // Must come after Stop, which resets pendingStart_ and would cancel this very start.
  pendingStart_ = runtime().time().unscaledTime + seconds;
}

void SoundSource::PlayOneShot(const std::shared_ptr<SoundClip>& c, float volumeScale) {
  if (!c || !objectPtr()) return;
  int ch = runtime().audio().Play(c, mute ? 0.f : volume * volumeScale, false);
  oneShots_.push_back({ch, runtime().time().unscaledTime + c->length()});
}

void SoundSource::Stop() {
  pendingStart_ = -1;
  if (channel_ >= 0 && objectPtr()) runtime().audio().Stop(channel_);
  channel_ = -1;
  startedAt_ = -1;
}

bool SoundSource::IsPlaying() const {
  if (!objectPtr()) return false;
  double now = runtime().time().unscaledTime;
  if (startedAt_ >= 0 && clip && (loop || now < startedAt_ + clip->length())) return true;
  for (auto& s : oneShots_)
    if (now < s.endsAt) return true;
  return false;
}

void SoundSource::ApplyVolume() {
  if (channel_ >= 0 && objectPtr()) runtime().audio().SetVolume(channel_, mute ? 0.f : volume);
}

void SoundSource::OnFrame() {
  double now = runtime().time().unscaledTime;
  if (pendingStart_ >= 0 && now >= pendingStart_) {
    pendingStart_ = -1;
    StartNow();
  }
  std::erase_if(oneShots_, [now](const OneShot& s) { return now >= s.endsAt; });
  if (startedAt_ >= 0 && clip && !loop && now >= startedAt_ + clip->length()) {
    // The clip has run out; forgetting its channel keeps a later Stop or ApplyVolume from touching
    // it.
    startedAt_ = -1;
    channel_ = -1;
  }
}

}  // namespace engine
