// The list item, the slider switch and the two banner layout adjusters, driven as a player would.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "games/tavolin/ui/banner_facts.h"
#include "games/tavolin/ui/clickable_list_item.h"
#include "games/tavolin/ui/layout_adjusters.h"
#include "games/tavolin/ui/toggle_slider.h"

namespace Tavolin {
namespace {
using engine::SceneObject;

// Gives each test a full-size canvas; the objects under test are added below it and tapped by
// paths such as Canvas/Row.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = &app.runtime().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->rect().Stretch();
  }
  engine::testing::TestApp app;
  SceneObject* canvas = nullptr;
};

TEST_F(WidgetsTest, AListItemReportsItsIndexAndDataOrWarnsWhenNobodyListens) {
  SceneObject& row = canvas->AddChild("Row");
  row.rect().Place({0.5f, 0.5f}, {0, 0}, {300, 100});
  row.AddComponent<engine::Image>();
  row.AddComponent<engine::Button>();
  auto& item = row.AddComponent<ClickableListItem>();
  item.Index = 3;
  // Wrapped in std::string on purpose: std::any keeps the exact type, and the any_cast to
  // std::string in the listener would throw for a plain literal.
  item.Data = std::string("pack");
  engine::LogCapture log;
  // A frame has to pass before the tap so that the new components can start.
  app.Frame();
  // Nobody listens yet, so this tap must produce the warning. The same tap after AddListener
  // delivers the index and the data instead.
  app.Tap("Canvas/Row");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[ClickableListItem] OnListItemClicked has not been set on object Row"));
  int index = -1;
  std::string data;
  item.OnListItemClicked.AddListener([&](int32_t i, const std::any& d) {
    index = i;
    data = std::any_cast<std::string>(d);
  });
  app.Tap("Canvas/Row");
  EXPECT_EQ(index, 3);
  EXPECT_EQ(data, "pack");

  // This object has neither an image nor a button, and the item reports that as an error when it
  // starts.
  SceneObject& bare = canvas->AddChild("Bare");
  bare.AddComponent<ClickableListItem>();
  app.Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ClickableListItem] "));
}

// Builds a switch 200 wide whose slide area fills it. The handle is anchored at the centre, so its
// two end positions are -100 for off and 100 for on.
class SliderTest : public WidgetsTest {
 protected:
  void SetUp() override {
    // Must come first, because it creates the canvas that the switch is added to.
    WidgetsTest::SetUp();
    SceneObject& s = canvas->AddChild("Switch");
    s.rect().Place({0.5f, 0.5f}, {0, 0}, {200, 80});
    s.AddComponent<engine::Image>();
    SceneObject& area = s.AddChild("Area");
    area.rect().Stretch();
    SceneObject& h = area.AddChild("Handle");
    h.rect().Place({0.5f, 0.5f}, {0, 0}, {60, 60});
    handleImage = &h.AddComponent<engine::Image>();
    // The handle and the label lie over the switch, so they are taken out of hit testing and
    // presses reach the switch's own image.
    handleImage->raycastTarget = false;
    SceneObject& on = s.AddChild("On");
    onLabel = &on.AddComponent<engine::Image>();
    onLabel->raycastTarget = false;
    slider = &s.AddComponent<ToggleSlider>();
    slider->handle = &h;
    slider->handleSlideArea = &area;
    slider->handleColorGraphic = handleImage;
    slider->onText = onLabel;
    slider->handleAnimSpeed = 0.2f;
    slider->OnValueChanged.AddListener([this](bool value) { changes.push_back(value); });
  }
  float HandleX() const { return slider->handle->rect().anchoredPosition.x; }
  ToggleSlider* slider = nullptr;
  engine::Image* handleImage = nullptr;
  engine::Image* onLabel = nullptr;
  std::vector<bool> changes;
};

TEST_F(SliderTest, StartsAtItsDefaultAndSetToggleMovesTheHandleAndColours) {
  // Set before the first frame, since the switch reads its default when it starts. Starting also
  // raises the event once, which is the first entry in changes.
  slider->defaultIsOn = true;
  app.Frame();
  EXPECT_TRUE(slider->IsOn());
  EXPECT_FLOAT_EQ(HandleX(), 100);
  EXPECT_EQ(changes, std::vector<bool>{true});
  slider->SetToggle(false, true);
  // The slide is set to 0.2 s, so after 0.1 s the handle and the label's alpha must lie strictly
  // between their ends. The next step brings the total to 0.3 s and both must have arrived.
  app.Step(0.1f);
  EXPECT_GT(HandleX(), -100);
  EXPECT_LT(HandleX(), 100);
  EXPECT_GT(onLabel->color.a, 0);
  EXPECT_LT(onLabel->color.a, 1);
  app.Step(0.2f);
  EXPECT_FLOAT_EQ(HandleX(), -100);
  EXPECT_FLOAT_EQ(onLabel->color.a, 0);
  EXPECT_FLOAT_EQ(handleImage->color.r, slider->handleOffColor.r);
  slider->SetToggle(false, false);  // raised every time, even without a change
  EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
}

TEST_F(SliderTest, APressOnTheOtherSideTurnsItAndOnTheSameSideDoesNothing) {
  app.Frame();
  ASSERT_FALSE(slider->IsOn());
  const engine::RectF r = slider->object().rect().ScreenRect();
  // A fifth of the way across is the off side, where the switch already is. The single recorded
  // change is the one raised at the start, so this press added none.
  app.TapAt({r.x + r.width * 0.2f, r.y + r.height / 2});
  EXPECT_FALSE(slider->IsOn());
  EXPECT_EQ(changes.size(), 1u);
  // Four fifths across is the on side. The state turns at once, while the handle needs the 0.2 s
  // slide, which the 0.3 s run below covers.
  app.TapAt({r.x + r.width * 0.8f, r.y + r.height / 2});
  EXPECT_TRUE(slider->IsOn());
  app.RunFor(0.3f);
  EXPECT_FLOAT_EQ(HandleX(), 100);
}

class AdjusterTest : public WidgetsTest {
 protected:
  // The two children give the banner adjuster existing content that it has to move into its own
  // container.
  SceneObject& Screen(const char* name) {
    SceneObject& s = canvas->AddChild(name);
    s.rect().Stretch();
    s.AddChild("Title");
    s.AddChild("Body");
    return s;
  }
  // The facts belong to the runtime, so a test and the adjusters it creates see the same values.
  // The banner tests set them before the frame in which the adjuster starts.
  BannerFacts& facts() { return BannerFacts::Of(app.runtime()); }
};

TEST_F(AdjusterTest, TheBannerStripTakesTheBannersShareOfTheElement) {
  facts().bannerAdsEnabled = true;
  facts().bannerHeightPixels = 192;  // a tenth of the 1920 pixel screen
  facts().position = engine::ads::AdPosition::Top;
  SceneObject& s = Screen("S");
  auto& adjust = s.AddComponent<AdjustLayoutForBanner>();
  app.Frame();
  // Title and Body no longer sit directly under the screen. The two new containers have taken
  // their place, and with a banner at the top the ad container comes first.
  ASSERT_EQ(s.ChildCount(), 2u);
  EXPECT_EQ(s.Child(0)->name(), "ad_placement");
  EXPECT_EQ(s.Child(1)->name(), "screen_content");
  EXPECT_EQ(adjust.adPlacement(), s.Child(0));
  EXPECT_EQ(s.Child(1)->ChildCount(), 2u);
  EXPECT_FLOAT_EQ(s.Child(0)->GetComponent<engine::LayoutElement>()->preferredHeight, 192);
  // The content gets what is left after the banner and the gap: 1920 - 192 - 180 = 1548.
  EXPECT_FLOAT_EQ(s.Child(1)->GetComponent<engine::LayoutElement>()->preferredHeight, 1920 - 192 - 180);
}

TEST_F(AdjusterTest, TheContentsHeightIsNeverNegative) {
  facts().bannerAdsEnabled = true;
  facts().bannerHeightPixels = 192;
  SceneObject& s = canvas->AddChild("Small");
  // With a gap of 180 the height left is below zero even before the banner's part comes off: 150 -
  // 180 = -30. The preferred height must stop at 0.
  s.rect().Place({0.5f, 0.5f}, {0, 0}, {1080, 150});  // shorter than the gap beside the banner
  s.AddComponent<AdjustLayoutForBanner>();
  app.Frame();
  ASSERT_NE(s.FindChild("screen_content"), nullptr);
  EXPECT_GE(s.FindChild("screen_content")->GetComponent<engine::LayoutElement>()->preferredHeight, 0);
  EXPECT_EQ(s.Child(1)->name(), "ad_placement");  // a bottom banner goes last
}

// The banner facts are left at their defaults here, and the screen must keep its children as they
// were.
TEST_F(AdjusterTest, NoBannerNoSplit) {
  SceneObject& s = Screen("S");
  s.AddComponent<AdjustLayoutForBanner>();
  app.Frame();
  EXPECT_EQ(s.FindChild("ad_placement"), nullptr);
}

TEST_F(AdjusterTest, SafeAreaMarginsFollowTheBannerOnceTheManagerIsReady) {
  app.runtime().screen().width = 540;  // canvas scale 0.5
  app.runtime().screen().height = 960;
  SceneObject& s = Screen("S");
  auto& adjust = s.AddComponent<AdjustLayoutForSafeArea>();
  adjust.adjustForBannerAd = true;
  SceneObject& other = Screen("Other");
  other.AddComponent<AdjustLayoutForSafeArea>();
  app.Frame();
  EXPECT_FLOAT_EQ(s.rect().offsetMin().y, 0);
  facts().bannerAdsEnabled = true;
  facts().bannerHeightPixels = 50;
  // No frame runs between this call and the checks, so the margins have to be updated during the
  // call itself.
  facts().MarkInitialised();
  // Pixels become canvas units by dividing by the scale: 1.8 * 50 / 0.5 = 180 units of room at the
  // bottom.
  EXPECT_NEAR(s.rect().offsetMin().y, 1.8f * 50 / 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(s.rect().offsetMax().y, 0);
  EXPECT_FLOAT_EQ(other.rect().offsetMin().y, 0);  // not asked to make room
  facts().position = engine::ads::AdPosition::TopRight;
  // The new position takes effect through this call. The bottom margin returns to 0 and the top
  // edge moves down by 50 / 0.5 = 100 units, which is negative because offsetMax is measured
  // upwards.
  adjust.ApplyMargins();
  EXPECT_FLOAT_EQ(s.rect().offsetMin().y, 0);
  EXPECT_NEAR(s.rect().offsetMax().y, -100, 1e-3f);
}

}  // namespace
}  // namespace Tavolin
