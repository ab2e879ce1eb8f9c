/*
 * Runs a ClipPlayer on an object inside a TestApp and reads the outcome back from the object's
 * rect, its fader and the player's own state. Clips are added first, then started by name, as the
 * default, or by showing the object, and app.Step moves them forward in scaled time. Each test
 * that needs an app builds its own, so no state passes between tests.
 */
#include "engine/ui/clip_player.h"

#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// Alpha is full at 0.25 s while the other tracks run to 0.5 s, so a step to the middle shows a
// finished track held beside others halfway.
AnimationClip Pop() {
  AnimationClip c;
  c.name = "Pop";
  c.length = 0.5f;
  c.scale = {{0, {0, 0}}, {0.5f, {1, 1}}};
  c.alpha = {{0, 0}, {0.25f, 1}};
  c.rotation = {{0, 0}, {0.5f, 90}};
  c.position = {{0, {0, 0}}, {0.5f, {100, 0}}};
  return c;
}

TEST(ClipPlayer, SamplesKeyframesLinearlyAndHoldsTheEnds) {
  std::vector<Keyframe<float>> track{{0.2f, 1}, {0.6f, 3}};
  struct Case {
    float t, v;
  };
  // 0.4 is halfway from 0.2 to 0.6, so the value is halfway from 1 to 3; 0 and 5 lie outside the
  // keys and take the end values.
  for (Case c : {Case{0, 1}, Case{0.2f, 1}, Case{0.4f, 2}, Case{0.6f, 3}, Case{5, 3}})
    EXPECT_FLOAT_EQ(AnimationClip::Sample(track, c.t), c.v) << c.t;
  EXPECT_FLOAT_EQ(AnimationClip::Sample(std::vector<Keyframe<float>>{}, 1), 0);
}

TEST(ClipPlayer, PlaysAClipOverItsLengthInScaledTime) {
  engine::testing::TestApp app;
  SceneObject& o = app.runtime().CreateObject("Tile");
  auto& fader = o.AddComponent<GroupFader>();
  auto& player = o.AddComponent<ClipPlayer>();
  player.AddClip(Pop());
  // Set before Play, since offsets count from where the object stands at that moment: x is 10 + 50
  // = 60 halfway and 110 at the end.
  o.rect().anchoredPosition = {10, 20};
  EXPECT_EQ(player.ClipLength("Pop"), 0.5f);
  EXPECT_FALSE(player.ClipLength("Nope"));
  ASSERT_TRUE(player.Play("Pop"));
  EXPECT_EQ(player.currentClip(), "Pop");
  EXPECT_TRUE(player.IsPlaying());
  // No step has run yet: Play itself must put the first frame on the object.
  EXPECT_EQ(o.rect().localScale.x, 0.f);
  app.Step(0.25f);
  EXPECT_NEAR(o.rect().localScale.x, 0.5f, 1e-5);
  EXPECT_NEAR(fader.alpha, 1.f, 1e-5);
  EXPECT_NEAR(o.rect().rotation, 45.f, 1e-4);
  EXPECT_NEAR(o.rect().anchoredPosition.x, 60.f, 1e-4);  // offset from where it stood
  app.runtime().SetTimeScale(0);
  app.Step(1);
  EXPECT_TRUE(player.IsPlaying());  // frozen while the game is paused
  app.runtime().SetTimeScale(1);
  // 0.25 + 0.3 overshoots the 0.5 s length, yet the values below are exactly those of the last
  // keys.
  app.Step(0.3f);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.currentClip(), "Pop");
  EXPECT_EQ(o.rect().localScale.x, 1.f);  // lands on the last frame
  EXPECT_EQ(o.rect().anchoredPosition, (Vec2{110, 20}));
}

TEST(ClipPlayer, LoopsWrapAndUnknownClipsAreReported) {
  engine::testing::TestApp app;
  SceneObject& o = app.runtime().CreateObject("Icon");
  auto& player = o.AddComponent<ClipPlayer>();
  AnimationClip spin;
  spin.name = "Spin";
  spin.length = 1;
  spin.loop = true;
  spin.rotation = {{0, 0}, {1, 360}};
  player.AddClip(spin);
  LogCapture log;
  EXPECT_FALSE(player.Play("Missing"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No clip named 'Missing'"));
  EXPECT_FALSE(player.PlayDefault());  // no default clip set
  player.defaultClip = "Spin";
  ASSERT_TRUE(player.PlayDefault());
  // 1.25 s wraps to 0.25 s in the one-second loop, and a quarter of 360 degrees is 90.
  app.Step(1.25f);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(o.rect().rotation, 90.f, 1e-3);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
}

TEST(ClipPlayer, DefaultClipStartsWhenShownAndCopiesKeepTheClips) {
  engine::testing::TestApp app;
  SceneObject& tmpl = app.runtime().CreateObject("Letter");
  tmpl.SetActive(false);
  auto& player = tmpl.AddComponent<ClipPlayer>();
  player.AddClip(Pop());
  player.defaultClip = "Pop";
  player.playDefaultOnEnable = true;
  // The copy starts hidden like its template, so its clip name stays empty until SetActive(true)
  // shows it.
  SceneObject& copy = app.runtime().Copy(tmpl);
  auto* copied = copy.GetComponent<ClipPlayer>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->currentClip(), "");
  copy.SetActive(true);
  EXPECT_EQ(copied->currentClip(), "Pop");
  EXPECT_TRUE(copied->IsPlaying());
  EXPECT_EQ(player.currentClip(), "");  // the template itself did not play
}

}  // namespace
}  // namespace engine
