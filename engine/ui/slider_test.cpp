// Sliders: value range, the fill and handle following the value, events, and setting the
// value by pressing and dragging.
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// An 800 x 60 slider at the canvas centre (screen x 140 .. 940) with a fill area and a handle
// area that both cover it.
class SliderTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  Slider* slider = nullptr;
  std::vector<float> changes;
  void SetUp() override {
    SceneObject& canvas = app.runtime().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    SceneObject& s = canvas.AddChild("Slider");
    s.rect().Place({0.5f, 0.5f}, {0, 0}, {800, 60});
    s.AddComponent<Image>();
    slider = &s.AddComponent<Slider>();
    SceneObject& fillArea = s.AddChild("Fill Area");
    fillArea.rect().Stretch();
    SceneObject& fill = fillArea.AddChild("Fill");
    fill.rect().Stretch();
    fill.AddComponent<Image>().raycastTarget = false;
    SceneObject& handleArea = s.AddChild("Handle Area");
    handleArea.rect().Stretch();
    SceneObject& handle = handleArea.AddChild("Handle");
    handle.rect().anchorMin = {0, 0};
    handle.rect().anchorMax = {0, 1};
    handle.rect().sizeDelta = {40, 0};
    handle.AddComponent<Image>();
    slider->fillRect = &fill.rect();
    slider->handleRect = &handle.rect();
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    app.Frame();
  }
  RectF FillOnScreen() { return app.Find("Canvas/Slider/Fill Area/Fill")->rect().ScreenRect(); }
  RectF HandleOnScreen() { return app.Find("Canvas/Slider/Handle Area/Handle")->rect().ScreenRect(); }
};

TEST_F(SliderTest, ValueIsKeptInsideTheRange) {
  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  };
  const Case cases[] = {{0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2, 1},   {0, 1, false, -1, 0},
                        {0, 10, true, 3.6f, 4},     {5, 10, false, 0, 5},  {0, 1, false, NAN, 0}};
  for (const Case& c : cases) {
    slider->wholeNumbers = c.whole;
    slider->SetRange(c.min, c.max);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expect) << c.set;
  }
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider->SetValue(0.25f);
  RectF fill = FillOnScreen();
  EXPECT_NEAR(fill.x, 140, 0.01f);
  EXPECT_NEAR(fill.width, 200, 0.01f);
  EXPECT_NEAR(HandleOnScreen().center().x, 140 + 200, 0.01f);
  slider->direction = Slider::Direction::RightToLeft;
  slider->UpdateVisuals();
  fill = FillOnScreen();
  EXPECT_NEAR(fill.xMax(), 940, 0.01f);
  EXPECT_NEAR(fill.width, 200, 0.01f);
  EXPECT_NEAR(HandleOnScreen().center().x, 940 - 200, 0.01f);
}

TEST_F(SliderTest, EventsReportChangesOnly) {
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  slider->SetValueWithoutNotify(0.75f);
  slider->SetNormalizedValue(1);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.f}));
  EXPECT_NEAR(FillOnScreen().width, 800, 0.01f);  // visuals follow also without an event
}

TEST_F(SliderTest, PressingAndDraggingSetTheValue) {
  app.TapAt({140 + 600, 960});
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  app.Press("Canvas/Slider");  // the centre
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
  app.DragBy({-200, 0}, 4);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  app.DragBy({-600, 0}, 4);  // past the start
  EXPECT_FLOAT_EQ(slider->value(), 0);
  app.Release();
}

TEST_F(SliderTest, APressOnTheHandleDoesNotMakeItJump) {
  slider->SetValue(0.5f);
  app.TapAt({540 + 15, 960});  // on the handle, right of its centre
  EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
  slider->interactable = false;
  app.TapAt({140 + 600, 960});
  EXPECT_FLOAT_EQ(slider->value(), 0);
  slider->interactable = true;
  app.Find("Canvas")->AddComponent<GroupFader>().interactable = false;
  app.TapAt({140 + 600, 960});
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
