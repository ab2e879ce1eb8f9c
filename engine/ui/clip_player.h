#pragma once
// Plays named animation clips on its object: keyframed scale, position offset, rotation and
// alpha. Clips run on scaled frame time, so a paused game (time scale 0) freezes them, and
// their lengths are what game routines wait for ("LetterSpawn", "LetterCorrect", ...).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// One keyframe: a value at a time from the clip's start. Values between keys are linear.
template <typename V>
struct Keyframe {
  float time = 0;
  V value{};
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; a non-looping clip is playing until this much time has passed
  bool loop = false;
  // Each track is optional (empty: that property is left alone). Keys in time order.
  std::vector<Keyframe<Vec2>> scale;     // local scale x, y
  std::vector<Keyframe<Vec2>> position;  // offset from where the object stood when the clip began
  std::vector<Keyframe<float>> rotation; // degrees
  std::vector<Keyframe<float>> alpha;    // the object's GroupFader alpha (none: ignored)

  // Value of a track at `t` (held before the first and after the last key).
  static Vec2 Sample(const std::vector<Keyframe<Vec2>>& track, float t);
  static float Sample(const std::vector<Keyframe<float>>& track, float t);
};

class ClipPlayer : public ComponentOf<ClipPlayer> {
 public:
  static constexpr const char* kTypeName = "ClipPlayer";

  std::vector<AnimationClip> clips;
  // The clip played by PlayDefault (and when the object is shown, if playDefaultOnEnable).
  std::string defaultClip;
  bool playDefaultOnEnable = false;

  // Adds or replaces a clip of that name.
  void AddClip(AnimationClip clip);
  const AnimationClip* FindClip(std::string_view name) const;
  bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }
  // Length of the named clip; none when there is no such clip.
  std::optional<float> ClipLength(std::string_view name) const;

  // Starts the named clip from its beginning (replacing the current one). Logs a warning and
  // returns false for an unknown name.
  bool Play(std::string_view name);
  bool PlayDefault();
  // Stops where it is; the properties keep their current values.
  void Stop();

  // Name of the clip started last (empty before any), and whether it is still running.
  const std::string& currentClip() const { return current_; }
  bool IsPlaying() const;
  float clipTime() const { return time_; }

  // Advances the current clip by `seconds` and applies it (the frame update does this).
  void Advance(float seconds);

  void OnEnabled() override;
  void OnFrame() override;

 private:
  void Apply();
  std::string current_;
  float time_ = 0;
  bool running_ = false;
  Vec2 basePosition_;
};

}  // namespace engine
