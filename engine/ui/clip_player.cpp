/*
 * Plays keyframe clips on an object by sampling each track at the current time and writing the
 * result to its rectangle and group fader. Play picks a clip by name and poses the object at time
 * 0; OnFrame then moves the time on and applies the pose again. The playing clip is remembered by
 * name and looked up on each use, so the clip list may change during play. Position tracks are
 * offsets from a base that Play works out.
 */
#include "engine/ui/clip_player.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {
// Keys must be in rising time order. Times outside the track hold the first or last value; between
// keys the value is linear, so keys 0 at 0 s and 10 at 1 s give 2.5 at 0.25 s.
template <typename V>
V SampleTrack(const std::vector<Keyframe<V>>& track, float t) {
  if (track.empty()) return V{};
  if (t <= track.front().time) return track.front().value;
  for (size_t i = 1; i < track.size(); ++i) {
    const auto& a = track[i - 1];
    const auto& b = track[i];
    if (t < b.time) {
      float span = b.time - a.time;
      float f = span > 0 ? (t - a.time) / span : 1.f;
      return a.value + (b.value - a.value) * f;
    }
  }
  return track.back().value;
}
}  // namespace

Vec2 AnimationClip::Sample(const std::vector<Keyframe<Vec2>>& track, float t) { return SampleTrack(track, t); }
float AnimationClip::Sample(const std::vector<Keyframe<float>>& track, float t) { return SampleTrack(track, t); }

void ClipPlayer::AddClip(AnimationClip clip) {
  for (auto& c : clips)
    if (c.name == clip.name) {
      // Replaces the clip in place, so a running clip of that name carries on from its current
      // time with the new tracks.
      c = std::move(clip);
      return;
    }
  clips.push_back(std::move(clip));
}

const AnimationClip* ClipPlayer::FindClip(std::string_view name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

std::optional<float> ClipPlayer::ClipLength(std::string_view name) const {
  if (const AnimationClip* c = FindClip(name)) return c->length;
  return std::nullopt;
}

bool ClipPlayer::Play(std::string_view name) {
  const AnimationClip* clip = FindClip(name);
  if (!clip) {
    Log::Warning("[ClipPlayer] No clip named '" + std::string(name) + "'" +
                 (objectPtr() ? " on '" + object().name() + "'" : std::string()));
    return false;
  }
  // A new clip's position track starts from where the previous one left the object.
  if (objectPtr()) {
    // Must run before current_ and time_ are overwritten, as they still describe the old clip. Its
    // present offset is taken off: an object at x 100 with an offset of 20 gets base 80, so
    // restarting a clip midway does not make the object drift.
    const AnimationClip* previous = FindClip(current_);
    basePosition_ = previous && !previous->position.empty() ? rect().anchoredPosition - AnimationClip::Sample(previous->position, time_)
                                                            : rect().anchoredPosition;
  }
  current_ = clip->name;
  time_ = 0;
  running_ = true;
  Apply();
  return true;
}

bool ClipPlayer::PlayDefault() {
  if (defaultClip.empty()) return false;
  return Play(defaultClip);
}

// Leaves the object in its present pose; nothing is reset.
void ClipPlayer::Stop() { running_ = false; }

bool ClipPlayer::IsPlaying() const {
  if (!running_) return false;
  const AnimationClip* clip = FindClip(current_);
  return clip && (clip->loop || time_ < clip->length);
}

void ClipPlayer::Advance(float seconds) {
  if (!running_) return;
  const AnimationClip* clip = FindClip(current_);
  if (!clip) {
    running_ = false;
    return;
  }
  time_ += seconds;
  // Wraps and keeps the remainder: at length 2, time 2.2 becomes 0.2. The length test keeps fmod
  // from dividing by zero, and a looping clip without length ends in the branch below.
  if (clip->loop && clip->length > 0) {
    time_ = std::fmod(time_, clip->length);
  } else if (time_ >= clip->length) {
    time_ = clip->length;
    Apply();  // lands exactly on the last frame
    running_ = false;
    return;
  }
  Apply();
}

void ClipPlayer::Apply() {
  const AnimationClip* clip = FindClip(current_);
  if (!clip || !objectPtr()) return;
  UiRect& r = rect();
  // An empty track leaves its property alone, so a clip can animate scale while other code owns
  // the position.
  if (!clip->scale.empty()) {
    Vec2 s = AnimationClip::Sample(clip->scale, time_);
    r.localScale.x = s.x;
    r.localScale.y = s.y;
  }
  if (!clip->position.empty()) r.anchoredPosition = basePosition_ + AnimationClip::Sample(clip->position, time_);
  if (!clip->rotation.empty()) r.rotation = AnimationClip::Sample(clip->rotation, time_);
  // Alpha needs a GroupFader on this same object; without one the track has no effect.
  if (!clip->alpha.empty())
    if (auto* fader = object().GetComponent<GroupFader>()) fader->alpha = Clamp01(AnimationClip::Sample(clip->alpha, time_));
}

void ClipPlayer::OnEnabled() {
  if (playDefaultOnEnable) PlayDefault();
}

void ClipPlayer::OnFrame() { Advance(runtime().deltaTime()); }

}  // namespace engine
