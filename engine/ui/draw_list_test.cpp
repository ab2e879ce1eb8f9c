#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/test_app.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list_text.h"
#include "engine/ui/group_fader.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// A triangle over the lower-left half of its rectangle, or a broken mesh when asked.
class Wedge : public ComponentOf<Wedge, MeshGraphic> {
 public:
  static constexpr const char* kTypeName = "Wedge";
  bool broken = false;
  void BuildMesh(std::vector<Vertex>& v, std::vector<int>& i) const override {
    RectF r = rect().rectLocal();
    v.push_back({{r.x, r.y}, Color(1, 0, 0, 1), {0, 1}});
    v.push_back({{r.xMax(), r.y}, Color(1, 0, 0, 1), {1, 1}});
    v.push_back({{r.x, r.yMax()}, Color(1, 0, 0, 0.5f), {0, 0}});
    i.insert(i.end(), {0, 1, broken ? 3 : 2});
  }
};

// A scene with one full-screen canvas; tests add objects to it and build a draw list.
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : app_(Options()), builder_(measurer_) {
    app_.runtime().scenes().Register("Draw", [](Runtime&, SceneObject& root) {
      auto& canvas = root.AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.rect().Stretch();
    });
    app_.runtime().LoadSceneNow("Draw");
  }
  static HeadlessOptions Options() {
    HeadlessOptions o;
    o.screenWidth = 540;  // half the reference size: canvas scale 0.5
    o.screenHeight = 960;
    return o;
  }
  SceneObject& canvas() { return *app_.Find("Canvas"); }
  // A plain image placed by its lower-left corner in reference units.
  Image& AddImage(SceneObject& parent, const char* name, RectF r, Color color = Color::White()) {
    SceneObject& o = parent.AddChild(name);
    o.rect().Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    Image& image = o.AddComponent<Image>();
    image.color = color;
    return image;
  }
  const DrawList& Build() {
    builder_.Build(app_.runtime(), list_);
    return list_;
  }
  std::vector<const DrawCommand*> CommandsOf(const SceneObject& o) {
    std::vector<const DrawCommand*> out;
    for (auto& c : list_.commands)
      if (c.object == &o) out.push_back(&c);
    return out;
  }
  RectF Bounds(const DrawCommand& c) const {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < c.indexCount; ++i) {
      Vec2 p = list_.vertices[static_cast<size_t>(list_.indices[static_cast<size_t>(c.firstIndex + i)])].position;
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  float Area(const DrawCommand& c) const {
    float area = 0;
    for (int i = 0; i + 2 < c.indexCount; i += 3) {
      auto at = [&](int k) {
        return list_.vertices[static_cast<size_t>(list_.indices[static_cast<size_t>(c.firstIndex + i + k)])].position;
      };
      Vec2 a = at(0), b = at(1), d = at(2);
      area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
  }
  Color ColorOf(const DrawCommand& c) const {
    return list_.vertices[static_cast<size_t>(list_.indices[static_cast<size_t>(c.firstIndex)])].color;
  }

  // The estimate, with bold lines a tenth wider (as a bold face draws them).
  class BoldWiderMeasurer : public EstimateTextMeasurer {
   public:
    Vec2 MeasureBoldLine(TextView text, float fontSize) override {
      const Vec2 size = MeasureLine(text, fontSize);
      return {size.x * 1.1f, size.y};
    }
  };

  engine::testing::TestApp app_;
  BoldWiderMeasurer measurer_;
  DrawListBuilder builder_;
  DrawList list_;
};

void ExpectRectNear(const RectF& a, const RectF& b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.width, b.width, tol);
  EXPECT_NEAR(a.height, b.height, tol);
}

}  // namespace

TEST_F(DrawListTest, ImageBecomesAQuadInScreenPixels) {
  Image& image = AddImage(canvas(), "Box", {100, 200, 300, 400}, Color::Hex(0x336699));
  image.picture = Picture::Create(4, 4);
  Build();
  auto cmds = CommandsOf(image.object());
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0]->kind, DrawCommand::Kind::Triangles);
  EXPECT_EQ(cmds[0]->picture, image.picture);
  EXPECT_FALSE(cmds[0]->clipped);
  ExpectRectNear(Bounds(*cmds[0]), {50, 100, 150, 200});  // canvas scale 0.5
  EXPECT_EQ(ColorOf(*cmds[0]), Color::Hex(0x336699));
  EXPECT_NEAR(Area(*cmds[0]), 150 * 200, 0.5f);
}

TEST_F(DrawListTest, SiblingOrderAndCanvasSortOrderDecideWhatIsDrawnOver) {
  Image& first = AddImage(canvas(), "First", {0, 0, 10, 10});
  Image& second = AddImage(canvas(), "Second", {0, 0, 10, 10});
  SceneObject& top = app_.runtime().CreateObject("Overlay");
  top.AddComponent<Canvas>().sortOrder = 5;
  Image& over = AddImage(top, "Over", {0, 0, 10, 10});
  canvas().GetComponent<Canvas>()->sortOrder = 1;
  Build();
  ASSERT_EQ(list_.commands.size(), 3u);
  EXPECT_EQ(list_.commands[0].object, &first.object());
  EXPECT_EQ(list_.commands[1].object, &second.object());
  EXPECT_EQ(list_.commands[2].object, &over.object());
  second.object().MoveFirst();
  Build();
  EXPECT_EQ(list_.commands[0].object, &second.object());
}

TEST_F(DrawListTest, RotationAndScaleTurnAboutThePivot) {
  Image& image = AddImage(canvas(), "Bar", {0, 0, 200, 100});
  UiRect& r = image.rect();
  r.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  r.rotation = 90;
  r.localScale = {2, 1, 1};
  Build();
  // 200 wide scaled to 400, turned upright: 100 wide, 400 high, centred on the screen.
  ExpectRectNear(Bounds(*CommandsOf(image.object())[0]), {270 - 25, 480 - 100, 50, 200});
}

TEST_F(DrawListTest, HiddenSwitchedOffAndFadedOutGiveNothing) {
  SceneObject& panel = canvas().AddChild("Panel");
  panel.rect().Stretch();
  Image& shown = AddImage(panel, "Shown", {0, 0, 10, 10});
  Image& off = AddImage(panel, "Off", {0, 0, 10, 10});
  off.SetEnabled(false);
  Image& hidden = AddImage(panel, "Hidden", {0, 0, 10, 10});
  hidden.object().SetActive(false);
  Image& clear = AddImage(panel, "Clear", {0, 0, 10, 10}, Color::Clear());
  Build();
  EXPECT_EQ(CommandsOf(shown.object()).size(), 1u);
  EXPECT_TRUE(CommandsOf(off.object()).empty());
  EXPECT_TRUE(CommandsOf(hidden.object()).empty());
  EXPECT_TRUE(CommandsOf(clear.object()).empty());

  auto& fader = panel.AddComponent<GroupFader>();
  fader.alpha = 0.5f;
  Build();
  EXPECT_NEAR(ColorOf(*CommandsOf(shown.object())[0]).a, 0.5f, 1e-5f);
  auto& inner = shown.object().AddComponent<GroupFader>();
  inner.alpha = 0.5f;
  Build();
  EXPECT_NEAR(ColorOf(*CommandsOf(shown.object())[0]).a, 0.25f, 1e-5f) << "faders multiply down the tree";
  inner.ignoreParentGroups = true;
  Build();
  EXPECT_NEAR(ColorOf(*CommandsOf(shown.object())[0]).a, 0.5f, 1e-5f);
  inner.ignoreParentGroups = false;
  fader.alpha = 0;
  Build();
  EXPECT_TRUE(list_.commands.empty());
}

TEST_F(DrawListTest, ButtonTintColoursItsTargetGraphic) {
  Image& image = AddImage(canvas(), "Button", {0, 0, 100, 100}, Color(1, 0.5f, 1, 1));
  Button& button = image.object().AddComponent<Button>();
  button.normalTint = Color(0.5f, 1, 1, 1);
  Build();
  EXPECT_EQ(ColorOf(*CommandsOf(image.object())[0]), Color(0.5f, 0.5f, 1, 1));
  button.interactable = false;
  Build();
  Color disabled = Color(1, 0.5f, 1, 1) * button.disabledTint;
  EXPECT_EQ(ColorOf(*CommandsOf(image.object())[0]), disabled);
  // An explicit target elsewhere takes the tint instead.
  Image& icon = AddImage(image.object(), "Icon", {0, 0, 10, 10});
  button.targetGraphic = &icon;
  Build();
  EXPECT_EQ(ColorOf(*CommandsOf(image.object())[0]), Color(1, 0.5f, 1, 1));
  EXPECT_EQ(ColorOf(*CommandsOf(icon.object())[0]), button.disabledTint);
}

// The walk carries what the group faders allow down the tree; the tint drawn must be the one
// the button itself reports (which looks up from the button) under every arrangement of faders.
TEST_F(DrawListTest, ButtonTintFollowsTheGroupFadersAboveIt) {
  SceneObject& outer = canvas().AddChild("Outer");
  outer.rect().Stretch();
  SceneObject& inner = outer.AddChild("Inner");
  inner.rect().Stretch();
  Image& image = AddImage(inner, "Button", {0, 0, 100, 100}, Color(1, 0.5f, 1, 1));
  Button& button = image.object().AddComponent<Button>();
  button.normalTint = Color(0.5f, 1, 1, 1);
  GroupFader& outerFader = outer.AddComponent<GroupFader>();
  GroupFader& innerFader = inner.AddComponent<GroupFader>();
  GroupFader& ownFader = image.object().AddComponent<GroupFader>();
  GroupFader& secondInner = inner.AddComponent<GroupFader>();  // never the one looked at
  struct Case {
    const char* what;
    bool outerInteractable, innerInteractable, innerIgnoresParents, innerEnabled, ownInteractable;
    bool disabledTint;
  };
  const Case cases[] = {
      {"all interactable", true, true, false, true, true, false},
      {"outer fader off", false, true, false, true, true, true},
      {"inner fader off", true, false, false, true, true, true},
      {"the button's own fader off", true, true, false, true, false, true},
      {"inner ignores the outer one", false, true, true, true, true, false},
      {"inner ignores the outer one but is off itself", false, false, true, true, true, true},
      {"inner switched off: the outer one counts", false, true, true, false, true, true},
      {"inner switched off and all allow", true, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    outerFader.interactable = c.outerInteractable;
    innerFader.interactable = c.innerInteractable;
    innerFader.ignoreParentGroups = c.innerIgnoresParents;
    innerFader.SetEnabled(c.innerEnabled);
    ownFader.interactable = c.ownInteractable;
    secondInner.interactable = false;
    Build();
    ASSERT_EQ(CommandsOf(image.object()).size(), 1u);
    EXPECT_EQ(ColorOf(*CommandsOf(image.object())[0]), image.color * button.CurrentTint());
    EXPECT_EQ(button.CurrentTint() == button.disabledTint, c.disabledTint);
  }
}

TEST_F(DrawListTest, ClipRectClipsItsSubtreeToTheViewport) {
  SceneObject& view = canvas().AddChild("Viewport");
  view.rect().Place({0, 0}, {0, 0}, {100, 100}, {400, 400});
  view.AddComponent<ClipRect>();
  Image& viewImage = view.AddComponent<Image>();
  Image& content = AddImage(view, "Content", {-100, 0, 1000, 200});
  SceneObject& inner = view.AddChild("Inner");
  inner.rect().Place({0, 0}, {0, 0}, {200, 200}, {400, 400});
  inner.AddComponent<ClipRect>();
  Image& deep = AddImage(inner, "Deep", {0, 0, 50, 50});
  Image& outside = AddImage(canvas(), "Outside", {0, 0, 10, 10});
  Build();
  EXPECT_FALSE(CommandsOf(viewImage.object())[0]->clipped) << "the viewport's own image is not clipped";
  const DrawCommand* c = CommandsOf(content.object())[0];
  EXPECT_TRUE(c->clipped);
  ExpectRectNear(c->clip, {50, 50, 200, 200});
  const DrawCommand* d = CommandsOf(deep.object())[0];
  EXPECT_TRUE(d->clipped);
  ExpectRectNear(d->clip, {150, 150, 100, 100});  // nested viewports intersect
  EXPECT_FALSE(CommandsOf(outside.object())[0]->clipped);
}

TEST_F(DrawListTest, FillAmountCutsTheImage) {
  struct Case {
    Image::FillMethod method;
    Image::FillOrigin origin;
    float amount;
    bool clockwise;
    RectF bounds;  // screen pixels; the image covers 0,0 .. 100,100 on screen
    float areaShare;
  };
  using M = Image::FillMethod;
  using O = Image::FillOrigin;
  const Case cases[] = {
      {M::Horizontal, O::Left, 0.25f, true, {0, 0, 25, 100}, 0.25f},
      {M::Horizontal, O::Right, 0.25f, true, {75, 0, 25, 100}, 0.25f},
      {M::Vertical, O::Bottom, 0.5f, true, {0, 0, 100, 50}, 0.5f},
      {M::Vertical, O::Top, 0.5f, true, {0, 50, 100, 50}, 0.5f},
      // Radial origins count Bottom(0), Right(1), Top(2), Left(3).
      {M::Radial360, static_cast<O>(2), 0.25f, true, {50, 50, 50, 50}, 0.25f},   // top, clockwise: upper right
      {M::Radial360, static_cast<O>(2), 0.25f, false, {0, 50, 50, 50}, 0.25f},   // top, anticlockwise: upper left
      {M::Radial360, static_cast<O>(0), 0.5f, true, {0, 0, 50, 100}, 0.5f},      // bottom, clockwise: left half
      {M::Radial360, static_cast<O>(1), 0.125f, true, {50, 0, 50, 50}, 0.125f},  // right, clockwise: a corner wedge
      {M::Radial360, static_cast<O>(0), 1.f, true, {0, 0, 100, 100}, 1.f},
  };
  Image& image = AddImage(canvas(), "Fill", {0, 0, 200, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(static_cast<int>(c.origin)) + "/" +
                 std::to_string(c.amount));
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillAmount = c.amount;
    image.fillClockwise = c.clockwise;
    Build();
    auto cmds = CommandsOf(image.object());
    ASSERT_EQ(cmds.size(), 1u);
    ExpectRectNear(Bounds(*cmds[0]), c.bounds, 0.05f);
    EXPECT_NEAR(Area(*cmds[0]), c.areaShare * 100 * 100, 1.f);
  }
  image.fillAmount = 0;
  Build();
  EXPECT_TRUE(CommandsOf(image.object()).empty());
}

TEST_F(DrawListTest, RoundedCornersKeepTheRectangleButCutItsCorners) {
  Image& image = AddImage(canvas(), "Panel", {0, 0, 200, 200});
  image.cornerRadius = 40;
  Build();
  const DrawCommand* c = CommandsOf(image.object())[0];
  ExpectRectNear(Bounds(*c), {0, 0, 100, 100});
  // Four corners of radius 20 px lose (4 - pi) r^2 in all.
  EXPECT_NEAR(Area(*c), 100 * 100 - (4 - 3.14159f) * 20 * 20, 15.f);
}

// A software rasteriser visits every pixel of each triangle's bounding box: a rounded panel's
// triangles (plain or cut by a fill) together span about twice the panel, not once per triangle.
TEST_F(DrawListTest, ConvexShapesAreCutIntoBandsThatSpanThemAboutTwice) {
  Image& image = AddImage(canvas(), "Panel", {0, 0, 800, 300});
  image.cornerRadius = 60;
  auto spanned = [&](const DrawCommand& c) {
    float sum = 0;
    for (int i = 0; i + 2 < c.indexCount; i += 3) {
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (int k = 0; k < 3; ++k) {
        const Vec2 p = list_.vertices[static_cast<size_t>(list_.indices[static_cast<size_t>(c.firstIndex + i + k)])].position;
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
      }
      sum += (x1 - x0) * (y1 - y0);
    }
    return sum;
  };
  image.fillMethod = Image::FillMethod::Horizontal;
  for (float amount : {1.f, 0.63f}) {
    SCOPED_TRACE(amount);
    image.fillAmount = amount;
    Build();
    const DrawCommand& c = *CommandsOf(image.object())[0];
    const RectF b = Bounds(c);
    EXPECT_GT(c.indexCount, 30);
    EXPECT_LE(spanned(c), 2.1f * b.width * b.height);
    // The whole shape, once: four corners of radius 30 px lose (4 - pi) r^2.
    EXPECT_NEAR(Area(c), 400 * 150 - (4 - 3.14159f) * 30 * 30, 20.f);
  }
  // Filled in part, the same shape cut by a clip (a timer bar's copy stays the same as it runs
  // down); turned on the screen, its polygon is cut instead.
  const DrawCommand& part = *CommandsOf(image.object())[0];
  ASSERT_TRUE(part.clipped);
  EXPECT_NEAR(part.clip.x, 0, 0.01f);
  EXPECT_NEAR(part.clip.width, 0.63f * 400, 0.01f);
  EXPECT_NEAR(part.clip.height, 150, 0.01f);
  image.object().rect().rotation = 10;
  Build();
  const DrawCommand& turned = *CommandsOf(image.object())[0];
  EXPECT_FALSE(turned.clipped);
  EXPECT_NEAR(Area(turned), 400 * 150 * 0.63f - (4 - 3.14159f) * 30 * 30 * 0.5f, 20.f);
}

// An image's polygon is kept between frames: whatever shapes it (size, corners, fill, the
// screen's scale) gives it a new one.
TEST_F(DrawListTest, AKeptImagePolygonFollowsWhatShapesIt) {
  Image& image = AddImage(canvas(), "Panel", {0, 0, 200, 200});
  auto area = [&] {
    Build();
    return Area(*CommandsOf(image.object())[0]);
  };
  EXPECT_NEAR(area(), 100 * 100, 0.5f);
  EXPECT_NEAR(area(), 100 * 100, 0.5f);
  image.object().rect().SetSize({400, 200});
  EXPECT_NEAR(area(), 200 * 100, 0.5f);
  image.cornerRadius = 40;
  EXPECT_NEAR(area(), 200 * 100 - (4 - 3.14159f) * 20 * 20, 15.f);
  image.cornerRadius = 0;
  image.fillMethod = Image::FillMethod::Vertical;
  image.fillAmount = 0.25f;
  EXPECT_NEAR(area(), 200 * 25, 0.5f);
  image.fillOrigin = Image::FillOrigin::Top;
  EXPECT_NEAR(Bounds(*CommandsOf(image.object())[0]).y, 0, 0.05f);
  EXPECT_NEAR(area(), 200 * 25, 0.5f);
  EXPECT_NEAR(Bounds(*CommandsOf(image.object())[0]).y, 75, 0.05f);
  image.object().rect().localScale = {0.5f, 0.5f, 1};
  EXPECT_NEAR(area(), 100 * 12.5f, 0.5f);
}

// A label whose scale animates keeps the lines it has, drawn scaled, instead of being laid out
// (and rendered) at a new pixel size every frame; once its scale holds still it is laid out at
// its size again. A scale changed once is followed at once.
TEST_F(DrawListTest, ALabelWhoseScaleAnimatesIsDrawnScaledUntilItHoldsStill) {
  SceneObject& o = canvas().AddChild("Letter");
  o.rect().Place({0, 0}, {0, 0}, {100, 100}, {200, 200});
  Label& label = o.AddComponent<Label>();
  label.SetText("心");
  label.fontSize = 120;
  Build();
  Build();
  ASSERT_EQ(CommandsOf(o)[0]->fontPixels, 60);
  const float width = Bounds(*CommandsOf(o)[0]).width;
  o.rect().localScale = {1.5f, 1.5f, 1};  // one change: laid out at the new size
  Build();
  EXPECT_EQ(CommandsOf(o)[0]->fontPixels, 90);
  const size_t built = builder_.textLayoutsBuilt();
  for (float s : {1.4f, 1.3f, 1.2f, 1.1f, 1.f}) {
    o.rect().localScale = {s, s, 1};
    Build();
    const DrawCommand& c = *CommandsOf(o)[0];
    EXPECT_EQ(c.fontPixels, 90) << s;
    EXPECT_NEAR(Bounds(c).width, width * s, 0.5f) << "the line box follows the scale";
  }
  EXPECT_EQ(builder_.textLayoutsBuilt(), built) << "no layouts while it animates";
  Build();  // the scale held still
  EXPECT_EQ(CommandsOf(o)[0]->fontPixels, 60);
  EXPECT_NEAR(Bounds(*CommandsOf(o)[0]).width, width, 0.01f);
  // Far from the size it was laid out at, it is laid out again.
  for (float s : {0.9f, 0.7f, 0.5f, 0.4f, 0.3f}) {
    o.rect().localScale = {s, s, 1};
    Build();
  }
  EXPECT_LT(CommandsOf(o)[0]->fontPixels, 30);
}

// Coloured spans: each run of one colour is its own piece, placed after what precedes it on
// the line; without rich text the tags are drawn as they are.
TEST_F(DrawListTest, ColouredSpansDrawInTheirOwnColoursAfterWhatPrecedesThem) {
  SceneObject& o = canvas().AddChild("Log");
  o.rect().Place({0, 0}, {0, 0}, {0, 0}, {800, 400});
  Label& label = o.AddComponent<Label>();
  label.SetText("一<color=#00FF0080>二三</color>四");
  label.fontSize = 100;
  label.alignment = TextAnchor::UpperLeft;
  label.color = Color::Hex(0xFF0000);
  label.wrap = false;
  Build();
  ASSERT_EQ(CommandsOf(o).size(), 1u);  // plain: one line, tags and all
  EXPECT_EQ(CommandsOf(o)[0]->text, u"一<color=#00FF0080>二三</color>四");
  label.richText = true;
  Build();
  auto cmds = CommandsOf(o);
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0]->text, u"一");
  EXPECT_EQ(cmds[1]->text, u"二三");
  EXPECT_EQ(cmds[2]->text, u"四");
  EXPECT_EQ(ColorOf(*cmds[0]), Color::Hex(0xFF0000));
  EXPECT_NEAR(ColorOf(*cmds[1]).g, 1, 1e-3f);
  EXPECT_NEAR(ColorOf(*cmds[1]).r, 0, 1e-3f);
  EXPECT_NEAR(ColorOf(*cmds[1]).a, 128 / 255.f, 1e-3f);
  EXPECT_NEAR(Bounds(*cmds[1]).x, Bounds(*cmds[0]).x + Bounds(*cmds[0]).width, 0.05f);
  EXPECT_NEAR(Bounds(*cmds[2]).x, Bounds(*cmds[1]).x + Bounds(*cmds[1]).width, 0.05f);
  EXPECT_NEAR(label.PreferredSize().x, 400, 0.5f);  // four characters wide: the tags take no room
}

TEST_F(DrawListTest, LabelLinesAreAlignedInsideTheirRectangle) {
  SceneObject& o = canvas().AddChild("Title");
  o.rect().Place({0, 0}, {0, 0}, {0, 0}, {800, 400});
  Label& label = o.AddComponent<Label>();
  label.SetText("恭喜過關");
  label.fontSize = 100;
  label.color = Color::Hex(0xFF0000);
  struct Case {
    TextAnchor anchor;
    float x, y;  // expected lower-left of the line in screen pixels (50 px font, 65 px line)
  };
  for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 200 - 65}, Case{TextAnchor::MiddleCenter, 100, 100 - 32.5f},
                        Case{TextAnchor::LowerRight, 400 - 200, 0}}) {
    label.alignment = c.anchor;
    Build();
    auto cmds = CommandsOf(o);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0]->kind, DrawCommand::Kind::TextLine);
    EXPECT_EQ(cmds[0]->text, u"恭喜過關");
    EXPECT_EQ(cmds[0]->fontPixels, 50);
    ExpectRectNear(Bounds(*cmds[0]), {c.x, c.y, 200, 65}, 0.05f);
    EXPECT_EQ(ColorOf(*cmds[0]), Color::Hex(0xFF0000));
  }
}

TEST_F(DrawListTest, LabelWrapsAndBestFitShrinks) {
  SceneObject& o = canvas().AddChild("Clue");
  o.rect().Place({0, 0}, {0, 0}, {0, 0}, {400, 400});  // 200 px: four 50 px characters a line
  Label& label = o.AddComponent<Label>();
  label.fontSize = 100;
  label.SetText("比喻做事不切實際，白費力氣");
  Build();
  auto cmds = CommandsOf(o);
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0]->text, u"比喻做事");
  EXPECT_EQ(cmds[1]->text, u"不切實");
  EXPECT_EQ(cmds[2]->text, u"際，白費") << "the comma does not start a line";
  EXPECT_EQ(cmds[3]->text, u"力氣");
  for (auto* c : cmds) EXPECT_LE(Bounds(*c).width, 200.01f);

  label.bestFit = true;
  label.SetText("一心一意全心全意");  // 8 characters: fits 2 lines of 4 at 50 px only when it is shorter
  o.rect().SetSize({400, 100});
  Build();
  cmds = CommandsOf(o);
  ASSERT_FALSE(cmds.empty());
  EXPECT_LT(cmds[0]->fontPixels, 50);
  float bottom = 1e9f, topEdge = -1e9f;
  for (auto* c : cmds) {
    bottom = std::min(bottom, Bounds(*c).y);
    topEdge = std::max(topEdge, Bounds(*c).yMax());
  }
  EXPECT_GE(bottom, -0.5f);
  EXPECT_LE(topEdge, 50.5f);
}

TEST_F(DrawListTest, UnchangedLabelReusesItsLayout) {
  SceneObject& o = canvas().AddChild("Score");
  o.rect().Place({0, 0}, {0, 0}, {0, 0}, {400, 100});
  Label& label = o.AddComponent<Label>();
  label.SetText("分數 10");
  Build();
  const size_t built = builder_.textLayoutsBuilt();
  for (int i = 0; i < 5; ++i) Build();
  EXPECT_EQ(builder_.textLayoutsBuilt(), built);
  label.SetText("分數 20");
  Build();
  EXPECT_EQ(builder_.textLayoutsBuilt(), built + 1);
  EXPECT_EQ(CommandsOf(o)[0]->text, u"分數 20");
  o.rect().SetSize({300, 100});
  Build();
  EXPECT_EQ(builder_.textLayoutsBuilt(), built + 2);
}

TEST_F(DrawListTest, MeshGraphicsDrawTheirOwnTriangles) {
  SceneObject& o = canvas().AddChild("Wedge");
  o.rect().Place({0, 0}, {0, 0}, {200, 200}, {400, 200});
  Wedge& wedge = o.AddComponent<Wedge>();
  wedge.color = Color(1, 1, 1, 0.5f);
  Build();
  auto cmds = CommandsOf(o);
  ASSERT_EQ(cmds.size(), 1u);
  ExpectRectNear(Bounds(*cmds[0]), {100, 100, 200, 100});
  EXPECT_NEAR(Area(*cmds[0]), 200 * 100 / 2, 0.5f);
  // Vertex colours times the graphic's colour.
  EXPECT_EQ(list_.vertices[static_cast<size_t>(list_.indices[static_cast<size_t>(cmds[0]->firstIndex + 2)])].color,
            Color(1, 0, 0, 0.25f));
  wedge.broken = true;
  LogCapture log;
  Build();
  Build();
  EXPECT_TRUE(CommandsOf(o).empty());
  EXPECT_EQ(log.Count("has indices that name no vertex"), 1) << "reported once, not every frame";
}

TEST(BreakLines, BreaksChineseAnywhereAndLatinAtSpaces) {
  EstimateTextMeasurer m;  // CJK 10 px wide at size 10, Latin 5.5
  struct Case {
    const char* text;
    float width;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {"一二三四五六", 40, {u"一二三四", u"五六"}},
      {"Hint (-15s) Level", 60, {u"Hint", u"(-15s)", u"Level"}},
      {"「畫蛇添足」", 30, {u"「畫蛇", u"添足」"}},
      {"一二三。四", 30, {u"一二", u"三。四"}},
      {"上\n下", 100, {u"上", u"下"}},
      {"abcdefghij", 30, {u"abcde", u"fghij"}},
      {"短", 0, {u"短"}},
  };
  for (const Case& c : cases) EXPECT_EQ(BreakLines(m, ToUtf16(c.text), 10, c.width, true), c.lines) << c.text;
  EXPECT_EQ(BreakLines(m, u"一二三四五六", 10, 20, false), std::vector<std::u16string>{u"一二三四五六"});
}

namespace engine {
// A bold label is laid out as wide as its bold face draws it: its line box, and the size that
// fits its box, come from the bold measure (a bold clock measured in the regular face was drawn
// squeezed into a box too narrow for it).
TEST_F(DrawListTest, BoldLabelsAreMeasuredInTheBoldFace) {
  auto add = [&](const char* name, bool bold, bool bestFit) -> SceneObject& {
    SceneObject& o = canvas().AddChild(name);
    o.rect().Place({0, 0}, {0, 0}, {0, 0}, {400, 200});  // 200 x 100 pixels: 「恭喜過關」 at 50 px
    Label& label = o.AddComponent<Label>();
    label.SetText("恭喜過關");
    label.fontSize = 100;
    label.bold = bold;
    label.bestFit = bestFit;
    label.minFontSize = 10;
    label.wrap = false;
    return o;
  };
  SceneObject& regular = add("Regular", false, false);
  SceneObject& bold = add("Bold", true, false);
  SceneObject& regularFit = add("RegularFit", false, true);
  SceneObject& boldFit = add("BoldFit", true, true);
  Build();
  ASSERT_EQ(CommandsOf(regular).size(), 1u);
  ASSERT_EQ(CommandsOf(bold).size(), 1u);
  EXPECT_NEAR(Bounds(*CommandsOf(regular)[0]).width, 200, 0.01f);
  EXPECT_NEAR(Bounds(*CommandsOf(bold)[0]).width, 220, 0.01f);
  EXPECT_TRUE(CommandsOf(bold)[0]->bold);
  EXPECT_EQ(CommandsOf(regularFit)[0]->fontPixels, 50);
  EXPECT_EQ(CommandsOf(boldFit)[0]->fontPixels, 45) << "the bold line fits at a smaller size";
}
}  // namespace engine
