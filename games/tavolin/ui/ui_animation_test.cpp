// UI animations played frame by frame: every type reaches its end, zero durations, delays, loops,
// reuse of a live animation, missing parts, and the effects built on them.
#include "games/tavolin/ui/ui_animation.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "games/tavolin/ui/ui_helper.h"

namespace Tavolin {
namespace {
using engine::SceneObject;
using Type = UIAnimation::Type;

// Each test gets its own app and a 100 by 100 element that has already been through one frame.
class UIAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    element = &app.runtime().CreateObject("Element");
    element->rect().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    app.Frame();
  }
  // Steps of 0.1 s by default, so ten frames cover a duration of 1.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) app.Step(dt);
  }
  engine::testing::TestApp app;
  SceneObject* element = nullptr;
};

// Reads back the property that the type animates. For Alpha the element must already have a fader,
// since the pointer is used unchecked; Color is not numeric and gives 0.
float Value(const SceneObject& o, Type t) {
  const engine::UiRect& r = o.rect();
  switch (t) {
    case Type::PositionX: return r.anchoredPosition.x;
    case Type::PositionY: return r.anchoredPosition.y;
    case Type::ScaleX: return r.localScale.x;
    case Type::ScaleY: return r.localScale.y;
    case Type::RotationZ: return r.rotation;
    case Type::Width: return r.sizeDelta.x;
    case Type::Height: return r.sizeDelta.y;
    case Type::Alpha: return o.GetComponent<engine::GroupFader>()->alpha;
    default: return 0;
  }
}

TEST_F(UIAnimationTest, EveryNumericTypeEasesFromStartToEnd) {
  struct Case {
    Type type;
    // The four-parameter pointer type picks the overloads with an explicit start, so each case
    // runs from 0.2 to 0.8 whatever the element held before.
    UIAnimation& (*make)(SceneObject&, float, float, float);
  } cases[] = {{Type::PositionX, &UIAnimation::PositionX}, {Type::PositionY, &UIAnimation::PositionY},
               {Type::ScaleX, &UIAnimation::ScaleX},       {Type::ScaleY, &UIAnimation::ScaleY},
               {Type::RotationZ, &UIAnimation::RotationZ}, {Type::Width, &UIAnimation::Width},
               {Type::Height, &UIAnimation::Height},       {Type::Alpha, &UIAnimation::Alpha}};
  for (const Case& c : cases) {
    UIAnimation& a = c.make(*element, 0.2f, 0.8f, 1.0f);
    a.style = UIAnimation::Style::EaseOut;
    a.Play();
    app.Step(0.5f);
    // Half-way, the ease-out has covered 1 - 0.5 cubed = 0.875 of the distance, which gives 0.2 +
    // 0.6 * 0.875 = 0.725.
    EXPECT_NEAR(Value(*element, c.type), 0.2f + 0.6f * 0.875f, 1e-4f) << AnimationTypeName(c.type);
    // The total is now 1.1 s for a duration of 1, so this also checks that the value stops at 0.8
    // and does not overshoot.
    app.Step(0.6f);
    EXPECT_NEAR(Value(*element, c.type), 0.8f, 1e-5f) << AnimationTypeName(c.type);
    app.Frame();  // the finished animation goes at the end of the frame
    EXPECT_EQ(UIAnimation::GetAnimation(*element, c.type), nullptr) << AnimationTypeName(c.type);
  }
}

TEST_F(UIAnimationTest, ColourOfTheDrawableAndTheCustomCurve) {
  auto& image = element->AddComponent<engine::Image>();
  image.color = {0, 0, 0, 1};
  UIAnimation& a = UIAnimation::Color(image, {1, 1, 1, 1}, 1);
  a.style = UIAnimation::Style::Custom;
  // The curve is already at 1 at time 0.5, where a linear style would give only 0.5. The red
  // channel therefore shows whether the custom curve was used.
  a.animationCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
  a.Play();
  app.Step(0.5f);
  EXPECT_NEAR(image.color.r, 1, 1e-5f);  // the curve reaches the end half-way
  EXPECT_NEAR(image.color.a, 1, 1e-5f);
}

// The first frame adds its dt to 0, which already meets a duration of 0. The end value is applied
// before the event is raised, and the event passes the animated element.
TEST_F(UIAnimationTest, ZeroDurationJumpsToTheEndOnTheFirstFrameAndFinishes) {
  int finished = 0;
  UIAnimation& a = UIAnimation::PositionX(*element, 10, 50, 0);
  a.OnAnimationFinished.AddListener([&](SceneObject& o) {
    EXPECT_EQ(&o, element);
    ++finished;
  });
  a.Play();
  app.Frame();
  EXPECT_FLOAT_EQ(element->rect().anchoredPosition.x, 50);
  EXPECT_EQ(finished, 1);
}

// Each leg takes ten frames of 0.1 s. The tenth applies the end value and then swaps the ends, so
// the recorded positions alternate 1, 0, 1, 0. The finish event belongs to the non-looping case
// only, so the count stays at 0.
TEST_F(UIAnimationTest, AReverseLoopGoesBackAndForthAndNeverFinishes) {
  int finished = 0;
  UIAnimation& a = UIAnimation::PositionX(*element, 0, 1, 1);
  a.loopType = UIAnimation::LoopType::Reverse;
  a.OnAnimationFinished.AddListener([&](SceneObject&) { ++finished; });
  a.Play();
  std::vector<float> ends;
  for (int leg = 0; leg < 5; ++leg) {
    Frames(10);
    ends.push_back(element->rect().anchoredPosition.x);
  }
  EXPECT_EQ(finished, 0);
  EXPECT_NEAR(ends[0], 1, 1e-4f);
  EXPECT_NEAR(ends[1], 0, 1e-4f);
  EXPECT_NEAR(ends[2], 1, 1e-4f);
  EXPECT_NEAR(ends[3], 0, 1e-4f);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(UIAnimation::GetAnimation(*element, Type::PositionX), &a);
}

// Play stores the 5 it finds as the start. Ten frames reach 15, and five more go half-way again: 5
// + 10 * 0.5 = 10. Reading the current value at the repeat would give 15 for both ends.
TEST_F(UIAnimationTest, ARepeatLoopStartsAgainFromTheStartItTookFromTheElement) {
  element->rect().anchoredPosition.x = 5;
  UIAnimation& a = UIAnimation::PositionX(*element, 15, 1);  // from the current 5
  a.loopType = UIAnimation::LoopType::Repeat;
  a.Play();
  Frames(10);
  Frames(5);
  EXPECT_NEAR(element->rect().anchoredPosition.x, 10, 1e-3f);  // half-way again, not stuck at 15
}

// Three frames of 0.1 s bring the alpha from 1 down to 0.7. The second request stops that fade and
// keeps the component, and its Play reads 0.7 as the new start, so there is no jump.
TEST_F(UIAnimationTest, ASecondAlphaAnimationReusesTheLiveOne) {
  UIAnimation& first = UIAnimation::Alpha(*element, 0, 1);
  first.Play();
  Frames(3);
  UIAnimation& second = UIAnimation::Alpha(*element, 1, 1);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(element->GetComponents<UIAnimation>().size(), 1u);
  EXPECT_FLOAT_EQ(second.toValue, 1);
  EXPECT_TRUE(second.useCurrentFrom);
  second.Play();
  EXPECT_NEAR(second.fromValue, 0.7f, 1e-4f);  // it goes on from where the first had come
}

// The value 100 is shown during the delay because Play applies time 0 at once, while IsPlaying
// stays false until the delay is over.
TEST_F(UIAnimationTest, StartDelayStartOnFirstFrameAndStop) {
  UIAnimation& a = UIAnimation::PositionY(*element, 100, 200, 1);
  a.startDelay = 0.5f;
  a.startOnFirstFrame = true;
  a.Play();
  EXPECT_FLOAT_EQ(element->rect().anchoredPosition.y, 100);  // applied at once
  EXPECT_FALSE(a.IsPlaying());
  Frames(4);
  EXPECT_FLOAT_EQ(element->rect().anchoredPosition.y, 100);  // still waiting
  // Five frames use up the 0.5 s only to within float rounding, so the check comes after the
  // sixth.
  Frames(2);
  EXPECT_TRUE(a.IsPlaying());
  Frames(2);
  a.Stop();
  const float stopped = element->rect().anchoredPosition.y;
  EXPECT_GT(stopped, 100);
  // Two more seconds exceed the whole duration, so an animation that was still running would have
  // reached 200.
  Frames(20);
  EXPECT_FLOAT_EQ(element->rect().anchoredPosition.y, stopped);
}

// The component is added directly because the Color helpers need a drawable to be called at all.
// Play gives up in its check, before any run state changes.
TEST_F(UIAnimationTest, ColourWithoutADrawableLogsAndDoesNothing) {
  engine::LogCapture log;
  UIAnimation& a = element->AddComponent<UIAnimation>();
  a.type = Type::Color;
  a.Play();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[UIAnimation] Cannot play Color animation on Element"));
  EXPECT_TRUE(log.Contains("drawable"));
  EXPECT_FALSE(a.IsPlaying());
}

TEST_F(UIAnimationTest, TheFaderAnAlphaAnimationAddedGoesWithItUnlessItHidesTheElement) {
  // Ends at full alpha, where the added fader has no effect any more and is removed along with the
  // animation. The next fade ends at 0, and removing its fader would make the element visible
  // again.
  UIAnimation::Alpha(*element, 0.5f, 1, 0.2f).Play();
  Frames(3);
  EXPECT_EQ(element->GetComponent<engine::GroupFader>(), nullptr);
  UIAnimation::Alpha(*element, 1, 0, 0.2f).Play();
  Frames(3);
  ASSERT_NE(element->GetComponent<engine::GroupFader>(), nullptr);  // a fade-out stays faded out
  EXPECT_FLOAT_EQ(element->GetComponent<engine::GroupFader>()->alpha, 0);
}

TEST_F(UIAnimationTest, PlayOnStartAndGroupsById) {
  SceneObject& other = app.runtime().CreateObject("Other");
  UIAnimation& onStart = other.AddComponent<UIAnimation>();
  onStart.playOnStart = true;
  onStart.type = Type::Width;
  onStart.fromValue = 0;
  onStart.toValue = 10;
  onStart.duration = 0.1f;
  UIAnimation& grouped = other.AddComponent<UIAnimation>();
  grouped.id = "g";
  grouped.type = Type::Height;
  grouped.fromValue = 0;
  grouped.toValue = 30;
  grouped.duration = 10;
  // One step both starts the component and runs its full 0.1 s, so the width is already 10. The
  // grouped animation has playOnStart off and waits for a call by id.
  app.Step(0.1f);
  EXPECT_FLOAT_EQ(other.rect().sizeDelta.x, 10);
  EXPECT_FALSE(grouped.IsPlaying());
  UIAnimation::PlayAllById(other, "g");
  EXPECT_TRUE(grouped.IsPlaying());
  UIAnimation::StopAllById(other, "g");
  EXPECT_FALSE(grouped.IsPlaying());
  UIAnimation::DestroyAllAnimations(other);
  app.Frame();
  EXPECT_TRUE(other.GetComponents<UIAnimation>().empty());
}

// The three effects run together because each animates properties of its own. The longest is the
// pulse, two beats of 0.2 s, so the 120 frames, 2 s in all, leave time for every return move.
TEST_F(UIAnimationTest, ShakePulseAndTwistEndWhereTheyBegan) {
  UIHelper& helper = element->AddComponent<UIHelper>();
  app.Frame();
  helper.Shake(0, 4, 10, 0.05f);
  helper.Pulse(1, 2, 1.5f, 0.2f);
  helper.Twist(3, 15, 0.05f);
  float maxX = 0, maxScale = 0, minTurn = 0;
  for (int i = 0; i < 120; ++i) {
    app.Step(1.f / 60);
    // Peaks are sampled once per frame, and a move of 0.05 s lasts only about three frames, so
    // they are compared more loosely than the resting values.
    maxX = std::max(maxX, std::abs(element->rect().anchoredPosition.x));
    maxScale = std::max(maxScale, element->rect().localScale.x);
    minTurn = std::min(minTurn, element->rect().rotation);
  }
  EXPECT_NEAR(maxX, 10, 0.5f);
  EXPECT_NEAR(maxScale, 1.5f, 0.05f);
  EXPECT_NEAR(minTurn, -15, 0.5f);
  EXPECT_NEAR(element->rect().anchoredPosition.x, 0, 1e-3f);
  EXPECT_NEAR(element->rect().localScale.x, 1, 1e-3f);
  EXPECT_NEAR(element->rect().rotation, 0, 1e-3f);
  // Asking twice must give the same fader and leave exactly one on the element.
  engine::GroupFader& cg = helper.CG();
  EXPECT_EQ(&helper.CG(), &cg);
  EXPECT_EQ(element->GetComponents<engine::GroupFader>().size(), 1u);
}

}  // namespace
}  // namespace Tavolin
