// Sound: with SDL's dummy audio driver clips play on mixer channels; with no device at all the
// services fall back to silence and clip lengths still hold.
#include "engine/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_test_support.h"
#include "engine/core/runtime.h"
#include "engine/platform/sound_synth.h"

using namespace engine;

using engine::sdl::test_support::ScopedEnv;

namespace {
// Clips made with the synthesiser: a click and a tone of about a second.
std::shared_ptr<SoundClip> Click() {
  synth::Synth s(0.05f);
  s.Noise(0, 0.02f, 0.4f, 0.004f);
  s.Tone(0, 0.05f, 1800, 1500, 0.6f, synth::Wave::Sine, 0.012f, 0.001f);
  return s.Finish("click", 0.7f);
}
std::shared_ptr<SoundClip> LongTone() {
  synth::Synth s(1.2f);
  s.Chime(0, 1.2f, synth::Note(synth::C5), 0.5f, 0.4f);
  return s.Finish("tone");
}
}  // namespace

TEST(MixerAudio, PlaysStopsAndNeverStopsASoundThatTookAFreedChannel) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  auto device = sdl::MixerAudioDevice::Open();
  if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_TRUE(device->available());
  auto click = Click();
  const int first = device->Play(click, 1, false);
  EXPECT_GT(first, 0);
  device->Stop(first);
  const int second = device->Play(click, 0.5f, false);
  EXPECT_GT(second, 0);
  EXPECT_NE(second, first) << "handles are never reused";
  device->Stop(first);  // already stopped: must leave `second` alone
  device->SetVolume(second, 0.2f);
  const int loop = device->Play(LongTone(), 1, true);
  EXPECT_GT(loop, 0);
  device->Stop(loop);
  EXPECT_EQ(device->Play(nullptr, 1, false), -1);
  EXPECT_EQ(device->Play(std::make_shared<SoundClip>(), 1, false), -1) << "an empty clip plays nothing";
}

TEST(MixerAudio, NoDeviceFallsBackToSilenceWithRealClipLengths) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  RuntimeServices services;
  sdl::InstallServices(services, true);
  ASSERT_TRUE(services.audio);
  EXPECT_FALSE(services.audio->available());
  ASSERT_TRUE(services.textMeasurer);

  engine::testing::TestApp app;  // a source's playing state follows the clip's length on the real clock
  SceneObject& o = app.runtime().CreateObject("Sound");
  auto& source = o.AddComponent<SoundSource>();
  source.clip = LongTone();
  source.Play();
  app.RunFor(source.clip->length() - 0.2f);
  EXPECT_TRUE(source.IsPlaying());
  app.RunFor(0.4f);
  EXPECT_FALSE(source.IsPlaying());
}
