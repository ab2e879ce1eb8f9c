/*
 * Builds sounds by adding samples into one float buffer and turning the sum into a 16-bit clip.
 * Tones and noise each compute an envelope and a wave per sample and pass the product to Add,
 * which decides where it lands. Calls can overlap freely, as levels are only scaled in Finish, so
 * amplitudes matter relative to each other.
 */
#include "engine/platform/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::synth {
namespace {

constexpr float kPi = 3.14159265358979f;

float Oscillator(Wave w, float phase) {
  switch (w) {
    case Wave::Sine: return std::sin(phase);
    // asin(sin(x)) folds the phase into straight ramps between -pi/2 and pi/2, and 2/pi scales
    // them to -1..1.
    case Wave::Triangle: return 2.f / kPi * std::asin(std::sin(phase));
    case Wave::Soft: return 0.8f * std::sin(phase) + 0.2f * std::sin(3 * phase);
  }
  return 0;
}

}  // namespace

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float Note(int semitonesFromA4) { return 440.f * std::pow(2.f, semitonesFromA4 / 12.f); }

void Synth::Tone(float start, float length, float f0, float f1, float amp, Wave w, float decay, float attack) {
  const int n = static_cast<int>(length * kSampleRate);
  const int s0 = static_cast<int>(start * kSampleRate);
  // The fade-out takes 20 ms, or a quarter of a tone shorter than 80 ms: a 40 ms tone fades over
  // its last 10 ms.
  const float release = std::min(0.02f, length / 4);
  double phase = 0;
  // exp(-t / decay), one multiplication a sample (in double, so it does not drift).
  const double decayStep = decay > 0 ? std::exp(-1.0 / (static_cast<double>(decay) * kSampleRate)) : 1.0;
  double decayed = 1;
  // A sine of one pitch (the chimes): sin((k + 1)d) = 2 cos(d) sin(kd) - sin((k - 1)d), in double.
  const bool steady = w == Wave::Sine && f0 == f1;
  const double step = 2 * kPi * static_cast<double>(f0) / kSampleRate;
  const double twoCos = 2 * std::cos(step);
  // Starts at sin(step), not 0, to match the other branch, which advances the phase before reading
  // the wave.
  double before = 0, now = std::sin(step);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = std::min(1.f, t / attack) * std::min(1.f, (length - t) / release);
    if (decay > 0) env *= static_cast<float>(decayed);
    decayed *= decayStep;
    float wave;
    if (steady) {
      wave = static_cast<float>(now);
      const double next = twoCos * now - before;
      before = now;
      now = next;
    } else {
      float f = f0 + (f1 - f0) * (t / length);
      // The phase is summed step by step, so a gliding pitch changes without jumps in the wave.
      phase += 2 * kPi * f / kSampleRate;
      wave = Oscillator(w, static_cast<float>(phase));
    }
    Add(s0 + i, amp * env * wave);
  }
}

void Synth::Chime(float start, float length, float f, float amp, float decay) {
  Tone(start, length, f, f, amp, Wave::Sine, decay);
  Tone(start, length, 2 * f, 2 * f, amp * 0.3f, Wave::Sine, decay * 0.6f);
  Tone(start, length, 3 * f, 3 * f, amp * 0.1f, Wave::Sine, decay * 0.4f);
}

void Synth::Noise(float start, float length, float amp, float decay) {
  const int n = static_cast<int>(length * kSampleRate);
  const int s0 = static_cast<int>(start * kSampleRate);
  uint32_t state = 0x9E3779B9u;
  for (int i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly; the division gives 0 up to just below 1, then
    // stretched to -1..1.
    float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    float t = static_cast<float>(i) / kSampleRate;
    Add(s0 + i, amp * white * std::min(1.f, t / 0.001f) * std::exp(-t / decay));
  }
}

std::shared_ptr<SoundClip> Synth::Finish(const char* name, float peak) {
  float loudest = 0;
  for (float v : buffer_) loudest = std::max(loudest, std::fabs(v));
  // A silent buffer gets gain 0, which avoids dividing by zero. With peak 0.85 the loudest sample
  // becomes about 27852.
  const float gain = loudest > 0 ? peak / loudest : 0.f;
  auto clip = std::make_shared<SoundClip>();
  clip->name = name;
  clip->sampleRate = kSampleRate;
  clip->samples.resize(buffer_.size());
  for (size_t i = 0; i < buffer_.size(); ++i)
    clip->samples[i] = static_cast<int16_t>(std::lround(std::clamp(buffer_[i] * gain, -1.f, 1.f) * 32767.f));
  return clip;
}

void Synth::Add(int index, float v) {
  // With wrapping, index 22060 in a buffer of 22050 samples lands on 10; without it, samples past
  // the end are dropped below.
  if (wrap_) index %= static_cast<int>(buffer_.size());
  if (index >= 0 && index < static_cast<int>(buffer_.size())) buffer_[static_cast<size_t>(index)] += v;
}

}  // namespace engine::synth
