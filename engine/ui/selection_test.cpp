// The selection system: arrow keys and axes move between controls, "Submit" presses the
// selected one.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// Three buttons in a column (Top, Middle, Bottom) and one to the right of Middle (Side).
class SelectionTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  std::string pressed;
  void SetUp() override {
    SceneObject& canvas = app.runtime().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    Add(canvas, "Top", {0, 300});
    Add(canvas, "Middle", {0, 0});
    Add(canvas, "Bottom", {0, -300});
    Add(canvas, "Side", {400, 20});
    app.Frame();
  }
  void Add(SceneObject& parent, const std::string& name, Vec2 pos) {
    SceneObject& o = parent.AddChild(name);
    o.rect().Place({0.5f, 0.5f}, pos, {300, 150});
    o.AddComponent<Image>();
    o.AddComponent<Button>().onClick.AddListener([this, name] { pressed += name + ";"; });
  }
  Button* ButtonAt(const std::string& name) { return app.Find("Canvas/" + name)->GetComponent<Button>(); }
  std::string Selected() {
    Component* c = app.runtime().uiEvents().selected();
    return c ? c->object().name() : "";
  }
};

// Controls of a navigation group move only among themselves; an explicit neighbour still leads out.
TEST_F(SelectionTest, AGroupKeepsItsMovesAmongItsOwnControls) {
  for (const char* name : {"Top", "Middle", "Bottom"}) ButtonAt(name)->navigationGroup = "column";
  app.runtime().uiEvents().SetSelected(ButtonAt("Middle"));
  struct Step {
    Key key;
    const char* expect;
  };
  const Step steps[] = {{Key::Right, "Middle"}, {Key::Up, "Top"}, {Key::Right, "Top"}, {Key::Down, "Middle"}};
  for (const Step& s : steps) {
    app.Key(s.key);
    EXPECT_EQ(Selected(), s.expect);
  }
  ButtonAt("Middle")->navigationRight = ButtonAt("Side");
  app.Key(Key::Right);
  EXPECT_EQ(Selected(), "Side");
  app.Key(Key::Left);  // Side has no group: the nearest control
  EXPECT_EQ(Selected(), "Middle");
}

TEST_F(SelectionTest, ArrowKeysMoveToTheNearestControlInThatDirection) {
  app.runtime().uiEvents().SetSelected(ButtonAt("Top"));
  struct Step {
    Key key;
    const char* expect;
  };
  const Step steps[] = {{Key::Down, "Middle"}, {Key::Down, "Bottom"}, {Key::Down, "Bottom"},  // nothing below
                        {Key::Up, "Middle"},   {Key::Right, "Side"},  {Key::Left, "Middle"},
                        {Key::Up, "Top"}};
  for (const Step& s : steps) {
    app.Key(s.key);
    EXPECT_EQ(Selected(), s.expect);
  }
  EXPECT_EQ(pressed, "");
}

TEST_F(SelectionTest, SubmitPressesTheSelectedControl) {
  app.runtime().uiEvents().SetSelected(ButtonAt("Middle"));
  app.Key(Key::Return);
  EXPECT_EQ(pressed, "Middle;");
  app.Key(Key::Down);
  app.Button("Submit");
  EXPECT_EQ(pressed, "Middle;Bottom;");
  ButtonAt("Bottom")->interactable = false;
  app.Button("Submit");
  EXPECT_EQ(pressed, "Middle;Bottom;");
}

TEST_F(SelectionTest, NonInteractableAndHiddenControlsAreSkipped) {
  app.runtime().uiEvents().SetSelected(ButtonAt("Top"));
  ButtonAt("Middle")->interactable = false;
  app.Key(Key::Down);
  EXPECT_EQ(Selected(), "Bottom");
  app.Find("Canvas/Bottom")->SetActive(false);  // a selected control that goes away is let go
  app.Frame();
  EXPECT_EQ(Selected(), "");
}

TEST_F(SelectionTest, ExplicitNeighboursWinOverTheNearest) {
  ButtonAt("Top")->navigationDown = ButtonAt("Bottom");
  app.runtime().uiEvents().SetSelected(ButtonAt("Top"));
  app.Key(Key::Down);
  EXPECT_EQ(Selected(), "Bottom");
}

TEST_F(SelectionTest, AHeldAxisMovesOnceThenRepeats) {
  app.runtime().uiEvents().SetSelected(ButtonAt("Top"));
  app.input().SetAxis("Vertical", -1);
  app.Frame();
  EXPECT_EQ(Selected(), "Middle");
  app.Frames(10);  // well inside the first repeat delay
  EXPECT_EQ(Selected(), "Middle");
  app.RunFor(0.5f);
  EXPECT_EQ(Selected(), "Bottom");
  app.input().SetAxis("Vertical", 0);
}

}  // namespace

namespace {
// Commands that draw the focus ring (drawn for the selected object, without a picture, over
// its own image).
int RingCommands(engine::testing::TestApp& app, const std::string& path) {
  DrawListBuilder builder(app.runtime().textMeasurer());
  DrawList list;
  builder.Build(app.runtime(), list);
  const SceneObject* o = app.Find(path);
  int n = 0;
  for (const DrawCommand& c : list.commands)
    if (c.object == o && c.isFocusRing) ++n;
  return n;
}

// Moving with the keys shows a ring round the selected control, so the player always sees
// where the focus went; a pointer press hides it again. With nothing selected the first arrow
// selects a control instead of doing nothing.
TEST_F(SelectionTest, KeyboardFocusShowsARingRoundTheSelectedControl) {
  EXPECT_EQ(Selected(), "");
  app.Key(Key::Down);
  EXPECT_NE(Selected(), "") << "the first arrow selects a control";
  app.runtime().uiEvents().SetSelected(ButtonAt("Top"));
  app.Key(Key::Down);
  ASSERT_EQ(Selected(), "Middle");
  EXPECT_EQ(RingCommands(app, "Canvas/Middle"), 1);
  EXPECT_EQ(RingCommands(app, "Canvas/Top"), 0);
  app.Tap("Canvas/Side");
  EXPECT_EQ(RingCommands(app, "Canvas/Middle"), 0) << "the pointer hides the ring";
  EXPECT_EQ(RingCommands(app, "Canvas/Side"), 0);
}
}  // namespace
