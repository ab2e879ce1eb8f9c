// A sound asked to play after a delay reads as scheduled (not yet playing) until it starts.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "engine/testing/test_app.h"

namespace engine {
namespace {

TEST(SoundSchedule, ADelayedSoundIsScheduledThenPlaysThenEnds) {
  testing::TestApp app;
  auto& source = app.runtime().CreateObject("s").AddComponent<SoundSource>();
  source.clip = SoundClip::Silent("beep", 0.2f);
  app.Frame();
  source.PlayDelayed(0.5f);
  EXPECT_TRUE(source.IsScheduled());
  EXPECT_FALSE(source.IsPlaying());
  app.runtime().RunFor(0.3f);
  EXPECT_TRUE(source.IsScheduled());
  app.runtime().RunFor(0.3f);
  EXPECT_FALSE(source.IsScheduled());
  EXPECT_TRUE(source.IsPlaying());
  // Counts calls to the device, so 1 shows that the wait led to a single start.
  EXPECT_EQ(app.audio().played, 1);
  app.runtime().RunFor(0.3f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_FALSE(source.IsScheduled());
}

TEST(SoundSchedule, StoppingCancelsTheWait) {
  testing::TestApp app;
  auto& source = app.runtime().CreateObject("s").AddComponent<SoundSource>();
  source.clip = SoundClip::Silent("beep", 0.2f);
  app.Frame();
  source.PlayDelayed(0.2f);
  source.Stop();
  EXPECT_FALSE(source.IsScheduled());
  // Runs well past the 0.2 s delay, so a start that survived Stop would show up as a played clip.
  app.runtime().RunFor(0.5f);
  EXPECT_EQ(app.audio().played, 0);
}

}  // namespace
}  // namespace engine
