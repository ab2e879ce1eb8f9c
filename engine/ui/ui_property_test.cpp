// What animations read and write: easing curves, the properties of a rectangle, colours of a
// drawable and of a material, depth among siblings, turns about the flat axes, the world view.
#include "engine/ui/ui_property.h"

#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/world_space.h"

namespace engine {
namespace {

// Linear returns its input, while the other two are cubic mirror images: at t = 0.5 EaseIn gives
// 0.5³ = 0.125 and EaseOut gives 1 - 0.5³ = 0.875. The loop pins both ends, since a curve that
// missed 0 or 1 would make an animation jump at its start or finish.
TEST(Easing, CurvesMeetTheirEndsAndBendAsCubics) {
  for (Easing e : {Easing::Linear, Easing::EaseIn, Easing::EaseOut}) {
    EXPECT_FLOAT_EQ(Ease(e, 0), 0);
    EXPECT_FLOAT_EQ(Ease(e, 1), 1);
  }
  EXPECT_FLOAT_EQ(Ease(Easing::Linear, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Ease(Easing::EaseIn, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(Ease(Easing::EaseOut, 0.5f), 0.875f);
}

// Builds a 400 by 400 panel centred 100 units right of the canvas centre, with a 100 by 50 item in
// its middle. The expected numbers in the tests below are worked out from these sizes, so changing
// the scene means recalculating them.
class UiPropertyTest : public ::testing::Test {
 protected:
  UiPropertyTest() {
    app.runtime().scenes().Register("P", [](Runtime&, SceneObject& root) {
      auto& canvas = root.AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.rect().Stretch();
      auto& panel = canvas.AddChild("Panel");
      panel.rect().Place({0.5f, 0.5f}, {100, 0}, {400, 400});
      panel.AddChild("Item").rect().Place({0.5f, 0.5f}, {0, 0}, {100, 50});
    });
    app.runtime().LoadSceneNow("P");
  }
  // Looks the item up by path on each call and dereferences the result at once, so the names given
  // in the constructor must stay in step with this path.
  SceneObject& item() { return *app.Find("Canvas/Panel/Item"); }
  engine::testing::TestApp app;
};

TEST_F(UiPropertyTest, EachPropertyReadsBackWhatWasWrittenAndLeavesItsNeighbour) {
  // Each property with a neighbour that writing it must not move.
  struct Case {
    UiProperty written, kept;
  } cases[] = {{UiProperty::LocalX, UiProperty::LocalY},         {UiProperty::LocalY, UiProperty::LocalX},
               {UiProperty::LocalZ, UiProperty::LocalX},         {UiProperty::AnchoredX, UiProperty::AnchoredY},
               {UiProperty::AnchoredY, UiProperty::AnchoredX},   {UiProperty::ScaleX, UiProperty::ScaleY},
               {UiProperty::ScaleY, UiProperty::ScaleZ},         {UiProperty::ScaleZ, UiProperty::ScaleX},
               {UiProperty::RotationX, UiProperty::RotationY},   {UiProperty::RotationY, UiProperty::RotationZ},
               {UiProperty::RotationZ, UiProperty::RotationX},   {UiProperty::PivotX, UiProperty::PivotY},
               {UiProperty::PivotY, UiProperty::PivotX},         {UiProperty::Width, UiProperty::Height},
               {UiProperty::Height, UiProperty::Width},          {UiProperty::SizeX, UiProperty::SizeY},
               {UiProperty::SizeY, UiProperty::SizeX},           {UiProperty::WorldX, UiProperty::WorldY},
               {UiProperty::WorldY, UiProperty::WorldZ},         {UiProperty::WorldZ, UiProperty::WorldX}};
  // The cases share one item and nothing is reset between them, so a scale or turn written by an
  // early case is still in force for the later ones. That is why the neighbour's value is read
  // afresh at the start of each round instead of being compared with a constant.
  for (const Case& c : cases) {
    SceneObject& o = item();
    float kept = *ReadProperty(o, c.kept);
    ASSERT_TRUE(WriteProperty(o, c.written, 0.25f));
    EXPECT_NEAR(*ReadProperty(o, c.written), 0.25f, 1e-3f) << static_cast<int>(c.written);
    EXPECT_NEAR(*ReadProperty(o, c.kept), kept, 1e-3f) << static_cast<int>(c.written);
    // A second, different value shows that the write really changes something; a single value
    // could match what was there already. The 7 also stays behind as the starting state of the
    // next case.
    ASSERT_TRUE(WriteProperty(o, c.written, 7.f));
    EXPECT_NEAR(*ReadProperty(o, c.written), 7.f, 1e-3f) << static_cast<int>(c.written);
  }
  // Size follows the anchors: on a stretched rectangle it is not the size delta.
  SceneObject& stretched = app.Find("Canvas/Panel")->AddChild("Stretched");
  stretched.rect().Stretch();
  // The stretched rectangle takes its 400 units of width from the panel, and the size delta is
  // added to that. Asking for a size of 300 must therefore store 300 - 400 = -100, which is what
  // Width reads back.
  ASSERT_TRUE(WriteProperty(stretched, UiProperty::SizeX, 300));
  EXPECT_NEAR(stretched.rect().size().x, 300, 1e-3f);
  EXPECT_NEAR(*ReadProperty(stretched, UiProperty::Width), -100, 1e-3f);  // 400 wide parent
  // Without a fader both the read and the write report the missing part, and the write does not
  // add one. The same write succeeds once the component is there, unlike a material colour, which
  // creates its component.
  EXPECT_FALSE(ReadProperty(item(), UiProperty::GroupAlpha));
  EXPECT_FALSE(WriteProperty(item(), UiProperty::GroupAlpha, 0.5f));
  item().AddComponent<GroupFader>();
  EXPECT_TRUE(WriteProperty(item(), UiProperty::GroupAlpha, 0.5f));
  EXPECT_EQ(item().GetComponent<GroupFader>()->alpha, 0.5f);
}

TEST_F(UiPropertyTest, WorldOriginIsTheViewCentreAndTheCameraSetsTheUnits) {
  // Panel centred 100 units right of the canvas centre; the item at the panel's centre.
  EXPECT_NEAR(WorldPosition(item()).x, 100, 1e-3f);
  // With no camera the half height is 1920 / 2 = 960, so the width is 2 × 960 × 1080 / 1920 =
  // 1080.
  EXPECT_NEAR(WorldWidth(app.runtime()), 1080, 1e-2f);  // no camera: one world unit per canvas unit
  app.Find("Canvas")->AddComponent<WorldCamera>().orthographicSize = 5;
  EXPECT_NEAR(WorldWidth(app.runtime()), 2 * 5 * 1080.f / 1920.f, 1e-4f);
  EXPECT_NEAR(WorldPosition(item()).x, 100 / 192.f, 1e-4f);  // 1920 / 10 canvas units per world unit
  // With 192 canvas units per world unit, x = -1 lands 192 left of the centre at 540, and y = 0.5
  // lands 96 above the centre's 960 in canvas coordinates. The panel's own 100 unit offset must be
  // cancelled on the way.
  SetWorldPosition(item(), {-1, 0.5f, 2});
  EXPECT_NEAR(item().rect().LocalToWorldPoint({0, 0}).x, 540 - 192, 1e-2f);
  EXPECT_NEAR(item().rect().LocalToWorldPoint({0, 0}).y, 960 + 96, 1e-2f);
  EXPECT_EQ(WorldPosition(item()).z, 2);
  // The item's own depth stays 2 and the panel contributes 1, so the world depth becomes 3 without
  // the item being written.
  app.Find("Canvas/Panel")->rect().positionZ = 1;  // depth adds up down the tree
  EXPECT_EQ(WorldPosition(item()).z, 3);
}

TEST_F(UiPropertyTest, TurningAboutAFlatAxisShortensTheRectangleAcrossIt) {
  // The cosine of 60 degrees is 0.5, so the side across the axis halves: the height goes from 50
  // to 25 here, and the width from 100 to 50 below. The first turn is undone in between so that
  // the second is measured alone.
  item().rect().rotationX = 60;
  EXPECT_NEAR(item().rect().WorldRect().height, 25, 1e-3f);
  EXPECT_NEAR(item().rect().WorldRect().width, 100, 1e-3f);
  item().rect().rotationX = 0;
  item().rect().rotationY = 60;
  EXPECT_NEAR(item().rect().WorldRect().width, 50, 1e-3f);
}

TEST_F(UiPropertyTest, MaterialColourTintsWhatTheObjectDraws) {
  Image& image = item().AddComponent<Image>();
  image.color = {1, 1, 1, 1};
  // Reading does not need a Material component and answers white, which leaves a product
  // unchanged. The write that follows adds the component.
  EXPECT_EQ(*ReadColour(item(), UiColour::Material), Color::White());  // no material yet: neutral
  ASSERT_TRUE(WriteColour(item(), UiColour::Material, {0.5f, 0, 1, 1}));
  ASSERT_TRUE(WriteColour(item(), UiColour::Graphic, {1, 1, 0, 1}));
  EstimateTextMeasurer measurer;
  DrawListBuilder builder(measurer);
  DrawList list;
  builder.Build(app.runtime(), list);
  bool found = false;
  for (auto& c : list.commands)
    if (c.object == &item()) {
      found = true;
      // Follows the command's first index to its vertex, where the final tint is stored. Material
      // and graphic colours multiply channel by channel: (0.5, 0, 1) times (1, 1, 0) gives (0.5,
      // 0, 0).
      Color v = list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(c.firstIndex)])].color;
      EXPECT_EQ(v, (Color{0.5f, 0, 0, 1}));
    }
  // Without this check the test would pass even if the item had produced no draw command at all.
  EXPECT_TRUE(found);
  EXPECT_FALSE(ReadColour(*app.Find("Canvas/Panel"), UiColour::Graphic));
}

TEST_F(UiPropertyTest, DepthOrdersSiblingsForDrawingAndHitting) {
  SceneObject& panel = *app.Find("Canvas/Panel");
  SceneObject& front = panel.AddChild("Front");
  SceneObject& back = panel.AddChild("Back");
  for (SceneObject* o : {&front, &back}) {
    o->rect().Place({0.5f, 0.5f}, {0, 0}, {200, 200});
    o->AddComponent<Image>();
  }
  EstimateTextMeasurer measurer;
  DrawListBuilder builder(measurer);
  DrawList list;
  // Rebuilds the draw list on each call and keeps the names of the two siblings in command order.
  // Later commands paint over earlier ones, so the last name is the one on top.
  auto order = [&] {
    builder.Build(app.runtime(), list);
    std::vector<std::string> names;
    for (auto& c : list.commands)
      if (c.object == &front || c.object == &back) names.push_back(c.object->name());
    return names;
  };
  Vec2 centre = front.rect().ScreenRect().center();
  EXPECT_EQ(order(), (std::vector<std::string>{"Front", "Back"}));  // tree order: Back on top
  EXPECT_EQ(app.runtime().uiEvents().HitTest(centre), &back);
  // A larger z means farther from the viewer and overrides the tree order. Drawing and hit testing
  // must agree on this, or a tap would reach an object hidden behind another.
  back.rect().positionZ = 1;  // farther away: drawn first, hit last
  EXPECT_EQ(order(), (std::vector<std::string>{"Back", "Front"}));
  EXPECT_EQ(app.runtime().uiEvents().HitTest(centre), &front);
}

}  // namespace
}  // namespace engine
