#pragma once
// The sound synthesiser: tones, chimes and clicks mixed into a clip. Our own code, so the same
// recipe gives the same samples everywhere; the games' named sounds are recipes on top of it.
#include <memory>
#include <vector>

#include "engine/platform/audio.h"

namespace engine::synth {

inline constexpr int kSampleRate = 22050;

// Frequency of a note given in semitones from A4 (440 Hz).
float Note(int semitonesFromA4);
// A few named pitches (semitones from A4).
constexpr int C4 = -9, D4 = -7, E4 = -5, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7, G5 = 10, A5 = 12,
              B5 = 14, C6 = 15, D6 = 17, E6 = 19, G6 = 22, C3 = -21, G3 = -14, A3 = -12;

enum class Wave { Sine, Triangle, Soft };  // Soft: sine with a little third harmonic (a reedy tone)

// Mixes tones into a float buffer, then writes 16-bit samples.
class Synth {
 public:
  explicit Synth(float seconds, bool wrap = false)
      : buffer_(static_cast<size_t>(seconds * kSampleRate), 0.f), wrap_(wrap) {}

  // A tone from `start` for `length` seconds gliding from `f0` to `f1`, with a short attack and
  // an exponential decay (`decay` = time constant in seconds; 0 keeps the level to the end).
  void Tone(float start, float length, float f0, float f1, float amp, Wave w = Wave::Sine, float decay = 0,
            float attack = 0.005f);
  // A bell-like note: the pitch with two soft overtones, decaying.
  void Chime(float start, float length, float f, float amp, float decay = 0.25f);
  // A short burst of noise (clicks), from a fixed-seed generator so clips are always equal.
  void Noise(float start, float length, float amp, float decay);
  // The clip, normalised so its loudest sample is `peak`.
  std::shared_ptr<SoundClip> Finish(const char* name, float peak = 0.85f);

 private:
  void Add(int index, float v);
  std::vector<float> buffer_;
  bool wrap_;  // loops: tails that run past the end sound again at the start
};

}  // namespace engine::synth
