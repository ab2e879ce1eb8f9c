// Scroll views: content position and normalized position, dragging, flinging with inertia,
// elastic and clamped ends, position events and stopping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// A vertical list: a 600 x 400 view at the canvas centre, content 600 x 1400 anchored at the
// view's top edge (content position y = how far it is scrolled down the list).
class ScrollViewTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  ScrollView* view = nullptr;
  UiRect* content = nullptr;
  int events = 0;
  Vec2 lastEvent{-1, -1};

  void SetUp() override {
    SceneObject& canvas = app.runtime().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    SceneObject& sv = canvas.AddChild("Scroll");
    sv.rect().Place({0.5f, 0.5f}, {0, 0}, {600, 400});
    sv.AddComponent<Image>();
    sv.AddComponent<ClipRect>();
    view = &sv.AddComponent<ScrollView>();
    view->horizontal = false;
    SceneObject& c = sv.AddChild("Content");
    c.rect().anchorMin = {0, 1};
    c.rect().anchorMax = {1, 1};
    c.rect().pivot = {0.5f, 1};
    c.rect().sizeDelta = {0, 1400};
    content = &c.rect();
    view->content = content;
    view->onPositionChanged.AddListener([this](Vec2 p) {
      ++events;
      lastEvent = p;
    });
    app.Frame();
  }
  // Drags from the view's centre by `dy` pixels over `frames` frames, then lets go.
  void Fling(float dy, int frames) {
    app.Press("Canvas/Scroll");
    app.DragBy({0, dy}, frames);
    app.Release();
  }
};

TEST_F(ScrollViewTest, NormalizedPositionRunsFromBottomToTop) {
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-4f);  // at the top of the list
  view->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(view->contentPosition().y, 1000, 0.01f);  // 1400 - 400: scrolled to the end
  view->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(view->contentPosition().y, 750, 0.01f);
  EXPECT_NEAR(view->normalizedPosition().y, 0.25f, 1e-4f);
  view->SetContentPosition({0, 500});
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0.5f, 1e-4f);
  view->SetContentPosition({123, 500});  // not horizontal: x stays
  EXPECT_FLOAT_EQ(view->contentPosition().x, 0);
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewIsPulledBackToItsStart) {
  content->sizeDelta = {0, 200};
  view->SetContentPosition({0, 50});  // pulled up past its top: elastic brings it back
  app.RunFor(1);
  EXPECT_NEAR(view->contentPosition().y, 0, 0.5f);
}

TEST_F(ScrollViewTest, PositionChangesRaiseTheEventOnceAFrame) {
  view->SetContentPosition({0, 500});
  view->SetContentPosition({0, 250});
  EXPECT_EQ(events, 0);
  app.Frame();
  EXPECT_EQ(events, 1);
  EXPECT_NEAR(lastEvent.y, 0.75f, 1e-4f);
  app.Frame();
  EXPECT_EQ(events, 1);  // no motion, no event
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithThePointer) {
  app.Press("Canvas/Scroll");
  app.DragBy({0, 200}, 4);
  EXPECT_TRUE(view->dragging());
  EXPECT_NEAR(view->contentPosition().y, 200, 0.5f);
  app.DragBy({0, -100}, 4);
  EXPECT_NEAR(view->contentPosition().y, 100, 0.5f);
  view->StopMotion();
  app.Release();
  EXPECT_FALSE(view->dragging());
  EXPECT_GT(events, 0);
}

TEST_F(ScrollViewTest, AFlingCarriesOnAndSlowsDown) {
  Fling(300, 3);
  float afterRelease = view->contentPosition().y;
  EXPECT_GT(view->velocity().y, 0);
  app.RunFor(0.3f);
  float later = view->contentPosition().y;
  EXPECT_GT(later, afterRelease);
  float speed = view->velocity().y;
  app.RunFor(0.3f);
  EXPECT_LT(view->velocity().y, speed);
  app.RunFor(5);
  EXPECT_FLOAT_EQ(view->velocity().y, 0);
  EXPECT_LE(view->contentPosition().y, 1000.5f);  // came back to the end if it overshot
}

TEST_F(ScrollViewTest, StopMotionEndsAFling) {
  Fling(300, 3);
  view->StopMotion();
  float p = view->contentPosition().y;
  app.RunFor(0.5f);
  EXPECT_FLOAT_EQ(view->contentPosition().y, p);
}

TEST_F(ScrollViewTest, WithoutInertiaTheContentStopsOnRelease) {
  view->inertia = false;
  Fling(300, 3);
  float p = view->contentPosition().y;
  app.RunFor(0.5f);
  EXPECT_FLOAT_EQ(view->contentPosition().y, p);
}

TEST_F(ScrollViewTest, ElasticEndsGiveWayThenPullBack) {
  app.Press("Canvas/Scroll");
  app.DragBy({0, -300}, 4);  // pulling the top of the list down, past its start
  float pulled = view->contentPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -300);  // resisted
  app.Release();
  app.RunFor(1);
  EXPECT_NEAR(view->contentPosition().y, 0, 0.5f);
}

TEST_F(ScrollViewTest, ClampedEndsDoNotMovePastTheContent) {
  view->movement = ScrollView::Movement::Clamped;
  app.Press("Canvas/Scroll");
  app.DragBy({0, -300}, 4);
  EXPECT_NEAR(view->contentPosition().y, 0, 0.01f);
  app.DragBy({0, 1500}, 4);
  EXPECT_NEAR(view->contentPosition().y, 1000, 0.01f);
  app.Release();
  app.RunFor(0.5f);
  EXPECT_NEAR(view->contentPosition().y, 1000, 0.01f);
}

TEST_F(ScrollViewTest, ASwitchedOffViewIgnoresDragsAndStaysStill) {
  view->SetEnabled(false);
  app.Press("Canvas/Scroll");
  app.DragBy({0, 200}, 4);
  app.Release();
  EXPECT_FLOAT_EQ(view->contentPosition().y, 0);
  view->SetContentPosition({0, 500});
  view->SetVelocity({0, 1000});
  app.RunFor(0.2f);
  EXPECT_FLOAT_EQ(view->contentPosition().y, 500);
  view->SetEnabled(true);
  EXPECT_FLOAT_EQ(view->velocity().y, 0);  // enabling starts from rest
}

TEST_F(ScrollViewTest, HorizontalViewsMoveAlongX) {
  view->horizontal = true;
  view->vertical = false;
  content->anchorMin = {0, 0};
  content->anchorMax = {0, 1};
  content->pivot = {0, 0.5f};
  content->sizeDelta = {1800, 0};
  content->anchoredPosition = {0, 0};
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0, 1e-4f);
  app.Press("Canvas/Scroll");
  app.DragBy({-400, 0}, 4);
  view->StopMotion();  // no fling
  app.Release();
  EXPECT_NEAR(view->contentPosition().x, -400, 0.5f);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 400.f / 1200.f, 1e-3f);
  EXPECT_FLOAT_EQ(view->contentPosition().y, 0);
}

}  // namespace

namespace {
// The mouse wheel and a touchpad's two-finger scroll (fractional steps) scroll the view under
// the pointer, and stop at the list's ends.
TEST_F(ScrollViewTest, TheWheelScrollsTheViewUnderThePointerToItsEnds) {
  Input& in = app.runtime().input();
  in.SetMousePosition(app.ScreenCenterOf("Canvas/Scroll"));
  in.AddScroll({0, -1});  // one notch towards the player: further down the list
  app.Frame();
  const float oneNotch = view->contentPosition().y;
  EXPECT_GT(oneNotch, 0) << "the wheel scrolls";
  in.AddScroll({0, -0.25f});  // a touchpad's small step
  app.Frame();
  EXPECT_NEAR(view->contentPosition().y, oneNotch * 1.25f, 0.5f);
  for (int i = 0; i < 40; ++i) {
    in.AddScroll({0, -1});
    app.Frame();
  }
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0, 1e-3f) << "stops at the end of the list";
  in.AddScroll({0, 100});
  app.Frame();
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-3f) << "and at its top";
  // Away from the view the wheel scrolls nothing.
  in.SetMousePosition({5, 5});
  in.AddScroll({0, -1});
  app.Frame();
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1, 1e-3f);
}
}  // namespace
