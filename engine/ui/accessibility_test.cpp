/*
 * Checks the two reading aids from setter to drawn output: an option is switched, a draw list is
 * built from a small scene, and font sizes and colours are read from its commands. The fixture's
 * helpers rebuild the list on each call, so a reading reflects the options in force at that
 * moment, and a command pointer must not be kept past the next call. The colour functions also get
 * a test without a scene, and storage is checked through a second settings store.
 */
#include "engine/ui/accessibility.h"

#include <gtest/gtest.h>

#include "engine/platform/settings_store.h"
#include "engine/platform/text_measurer.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// One canvas at the reference size with a roomy label, a tight label and a grey panel.
class AccessibilityTest : public ::testing::Test {
 protected:
  // Members are constructed in declaration order, so measurer_ must stay declared above builder_
  // to exist when it is passed here.
  AccessibilityTest() : builder_(measurer_) {
    app_.runtime().scenes().Register("Aids", [](Runtime&, SceneObject& root) {
      auto& canvas = root.AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.rect().Stretch();
      auto label = [&](const char* name, float width, Color colour) -> Label& {
        SceneObject& o = canvas.AddChild(name);
        o.rect().Place({0, 0}, {0, 0}, {100, 100}, {width, 120});
        Label& l = o.AddComponent<Label>();
        l.text = u"一馬當先";
        l.fontSize = 40;
        l.wrap = false;
        l.color = colour;
        return l;
      };
      label("Roomy", 800, Color(0.4f, 0.4f, 0.4f));
      // Room for a second line, but the text is one line at its own size.
      Label& tall = label("Tall", 180, Color(0.4f, 0.4f, 0.4f));
      tall.wrap = true;
      tall.object().rect().sizeDelta = {180, 400};
      // Lightness is about 0.79, above the 0.5 limit, so this text turns white, while the 0.4
      // greys above turn black.
      label("Tight", 170, Color(0.8f, 0.8f, 0.7f));
      SceneObject& panel = canvas.AddChild("Panel");
      panel.rect().Place({0, 0}, {0, 0}, {0, 500}, {300, 300});
      // Light enough to keep its colour, and see-through enough to have its alpha raised.
      panel.AddComponent<Image>().color = Color(0.6f, 0.6f, 0.6f, 0.7f);
    });
    app_.runtime().LoadSceneNow("Aids");
  }
  SceneObject* Object(const char* name) { return app_.Find(std::string("Canvas/") + name); }
  const DrawCommand* CommandOf(const char* name) {
    builder_.Build(app_.runtime(), list_);
    for (const DrawCommand& c : list_.commands)
      if (c.object == Object(name)) return &c;
    return nullptr;
  }
  int FontPixels(const char* name) {
    const DrawCommand* c = CommandOf(name);
    // No real font size is -1, so a label that was not drawn fails the size checks instead of
    // passing by chance.
    return c ? c->fontPixels : -1;
  }
  Color ColourOf(const char* name) {
    const DrawCommand* c = CommandOf(name);
    // The first index leads to a vertex, and that vertex's colour stands for the whole command.
    return c ? list_.vertices[static_cast<size_t>(list_.indices[static_cast<size_t>(c->firstIndex)])].color
             : Color::Clear();
  }

  engine::testing::TestApp app_;
  EstimateTextMeasurer measurer_;
  DrawListBuilder builder_;
  DrawList list_;
};

TEST_F(AccessibilityTest, LargerTextGrowsWhereThereIsRoomAndNeverOverflows) {
  const int roomy = FontPixels("Roomy"), tight = FontPixels("Tight");
  ASSERT_EQ(roomy, 40);
  ASSERT_EQ(tight, 40);
  const float tightWidth = measurer_.MeasureLine(u"一馬當先", 40).x;
  // Without this the later width check would prove nothing, since the text would already overflow
  // before it grew.
  ASSERT_LE(tightWidth, 170) << "the tight label must fit its text at its own size";

  SetLargeText(app_.runtime(), true);
  // 40 times kLargeTextScale (1.25) is 50, and the 800 wide rectangle leaves room for all of it.
  EXPECT_EQ(FontPixels("Roomy"), 50);
  const int grown = FontPixels("Tight");
  EXPECT_GE(grown, 40);
  EXPECT_LE(measurer_.MeasureLine(u"一馬當先", static_cast<float>(grown)).x, 170.5f);
  EXPECT_FLOAT_EQ(Object("Roomy")->GetComponent<Label>()->EffectiveFontSize(), 50);
  EXPECT_GT(Object("Roomy")->GetComponent<Label>()->PreferredSize().x, measurer_.MeasureLine(u"一馬當先", 40).x);

  // Growing never wraps a line that fitted: the tall label grows only as far as one line allows.
  ASSERT_LE(measurer_.MeasureLine(u"一馬當先", 40).x, 180) << "the tall label's text is one line at 40";
  int lines = 0;
  // Reads the list left by the last FontPixels call, built with large text on. Each drawn line is
  // a command of its own, so counting the label's commands counts its lines.
  for (const DrawCommand& c : list_.commands) lines += c.object == Object("Tall") ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_GE(FontPixels("Tall"), 40);
  EXPECT_LE(measurer_.MeasureLine(u"一馬當先", static_cast<float>(FontPixels("Tall"))).x, 180.5f);

  SetLargeText(app_.runtime(), false);
  EXPECT_EQ(FontPixels("Roomy"), 40);
}

TEST_F(AccessibilityTest, HighContrastDrawsTextBlackOrWhiteAndFirmsUpPanels) {
  SetHighContrast(app_.runtime(), true);
  const Color dark = ColourOf("Roomy"), light = ColourOf("Tight"), panel = ColourOf("Panel");
  // Black sums to 0 and white to 3 over the three channels, so one comparison covers each colour.
  EXPECT_EQ(dark.r + dark.g + dark.b, 0.f);
  EXPECT_EQ(light.r + light.g + light.b, 3.f);
  EXPECT_FLOAT_EQ(panel.r, 0.6f) << "a light panel keeps its colour";
  // The alpha should come out near 0.95, which is 0.7 plus the 0.25 added to panels from half
  // opaque upwards.
  EXPECT_GT(panel.a, 0.7f);
  SetHighContrast(app_.runtime(), false);
  // High contrast recolours the vertices of the built list, not the label, so a new build shows
  // the original grey again.
  EXPECT_NEAR(ColourOf("Roomy").r, 0.4f, 1e-6);
}

TEST_F(AccessibilityTest, OptionsAreStoredAndReadBackNextRun) {
  SetHighContrast(app_.runtime(), true);
  SetLargeText(app_.runtime(), true);
  // A second store on the same file plays the next run; it finds the values because the setters
  // save at once.
  SettingsStore again(app_.runtime().settings().file());
  again.Load();
  EXPECT_EQ(again.GetInt(kHighContrastKey), 1);
  EXPECT_EQ(again.GetInt(kLargeTextKey), 1);
}

TEST(HighContrastColours, KeepTheSenseOfLightAndDark) {
  struct Case {
    Color in;
    float shown;
  } cases[] = {{{0.1f, 0.1f, 0.1f}, 0}, {{0.45f, 0.45f, 0.45f}, 0}, {{0.9f, 0.85f, 0.6f}, 1}, {{1, 1, 1}, 1},
               {{0.2f, 0.6f, 0.9f}, 1}, {{0.8f, 0.1f, 0.1f}, 0}};
  for (const Case& c : cases) EXPECT_EQ(HighContrastText(c.in).g, c.shown) << c.in.r << "," << c.in.g << "," << c.in.b;
  // Alpha up to 0.35 is kept as it is; above that, text becomes opaque.
  EXPECT_EQ(HighContrastText({1, 1, 1, 0}).a, 0) << "an invisible line stays invisible";
  EXPECT_EQ(HighContrastFill({1, 1, 1, 1}).r, 1);
  EXPECT_LT(HighContrastFill({0.3f, 0.3f, 0.3f, 1}).r, 0.3f) << "a dark plate goes darker";
}

}  // namespace
