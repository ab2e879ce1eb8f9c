// The crossword's interface kit and helpers: pool, tweens, keyboard, screens, popup, ring,
// time texts and puzzle icons.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/material.h"
#include "engine/ui/world_space.h"
#include "engine/ui/ui_rect.h"
#include "games/crossword/framework/object_pool.h"
#include "games/crossword/framework/popup.h"
#include "games/crossword/framework/progress_ring.h"
#include "games/crossword/framework/ui_screen_controller.h"
#include "games/crossword/framework/tween.h"
#include "games/crossword/game/crossword_utilities.h"
#include "games/crossword/tests/crossword_fixture.h"

namespace CrosswordGame::testing {
namespace {
using engine::SceneObject;

// Fractions of a second are cut off, not rounded, so 59.99 stays at 0:59. Hours appear only when
// there are some, and the minutes then take two digits: 3725 is 3600 + 2 * 60 + 5, giving 1:02:05.
// 90000 is one day of 86400 plus 3600, which leaves 1:00:00.
TEST(CrosswordTime, FormatsHoursMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {5, "0:05"}, {59.99f, "0:59"}, {65.9f, "1:05"}, {3725, "1:02:05"}, {36000, "10:00:00"},
               {90000, "1:00:00"}};  // whole days are dropped
  for (auto& c : cases) EXPECT_EQ(engine::ToUtf8(CrosswordUtilities::FormateCompleteTime(c.seconds)), c.text) << c.seconds;
}

TEST(CrosswordIcon, SevenBySevenWithDefaultsIsOneHundredPixelsOfTwelvePixelBlocks) {
  Crossword c;
  c.size = 7;
  c.cells.assign(7, std::vector<CrosswordCell>(7));
  c.cells[0][0].isBlock = true;
  auto icon = CrosswordUtilities::CreateCrosswordIcon(c, CrosswordIconSettings{});
  ASSERT_EQ(icon->width(), 100);
  ASSERT_EQ(icon->height(), 100);
  // Border at the edge, the block at the top-left cell, a white cell next to it, a grid line between.
  EXPECT_EQ(icon->GetPixel(0, 50), engine::Color::Black());
  EXPECT_EQ(icon->GetPixel(5, 5), engine::Color::Black());    // block (row 0 is the top band)
  EXPECT_EQ(icon->GetPixel(20, 5), engine::Color::White());   // cell (0,1)
  EXPECT_EQ(icon->GetPixel(14, 5).r, icon->GetPixel(15, 5).r);  // the grid line is two pixels
  // Mid grey tells the line apart from both the black block and the white cell.
  EXPECT_NEAR(icon->GetPixel(14, 5).r, 0.5f, 0.01f);
}

// Blending neighbouring pixels would blur the thin grid lines when the icon is drawn at another
// size.
TEST(CrosswordIcon, IsSampledByNearestPixelAtEverySize) {
  Crossword c;
  c.size = 5;
  c.cells.assign(5, std::vector<CrosswordCell>(5));
  EXPECT_EQ(CrosswordUtilities::CreateCrosswordIcon(c, CrosswordIconSettings{})->sampling(),
            engine::Picture::Sampling::Nearest);
  Crossword empty;  // even the placeholder of an empty grid
  EXPECT_EQ(CrosswordUtilities::CreateCrosswordIcon(empty, CrosswordIconSettings{})->sampling(),
            engine::Picture::Sampling::Nearest);
}

// 1 of 150 is 0.67 percent and shows as 1, so a puzzle just begun does not read as untouched. 149
// of 150 is 99.33 percent and shows as 99, so an unfinished one does not read as done.
TEST(CrosswordRing, PercentTextRoundsUpBelowOneAndDownOtherwise) {
  EXPECT_EQ(ProgressRing::PercentNumber(0), 0);
  EXPECT_EQ(ProgressRing::PercentNumber(1.f / 150), 1);
  EXPECT_EQ(ProgressRing::PercentNumber(149.f / 150), 99);
  EXPECT_EQ(ProgressRing::PercentNumber(1), 100);
}

class KitTest : public ::testing::Test {
 protected:
  // The small scene offers a 50 x 50 template to copy or animate, an inactive parent for parked
  // copies and an active parent to hand them out to.
  void SetUp() override {
    app_.runtime().scenes().Register("Kit", [](engine::Runtime&, SceneObject& root) {
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      SceneObject& tpl = canvas.AddChild("Item");
      tpl.rect().sizeDelta = {50, 50};
      canvas.AddChild("Parking").SetActive(false);
      canvas.AddChild("Shelf");
    });
    app_.runtime().LoadSceneNow("Kit");
    app_.Frame();
  }
  // The result is dereferenced at once, so the path must exist.
  SceneObject& Find(const std::string& p) { return *app_.Find(p); }
  engine::testing::TestApp app_;
};

// The pool starts with three copies and four are asked for, so the last request has to make a new
// one. Its size counts the copies it has made, whether parked or handed out.
TEST_F(KitTest, PoolGrowsOnDemandAndParksEverythingItMade) {
  ObjectPool pool(Find("Canvas/Item"), 3, Find("Canvas/Parking"));
  EXPECT_EQ(pool.poolContainer()->ChildCount(), 3u);
  SceneObject& shelf = Find("Canvas/Shelf");
  SceneObject* first = pool.GetObject(shelf);
  for (int i = 0; i < 3; ++i) pool.GetObject(shelf);
  EXPECT_EQ(pool.size(), 4u);
  EXPECT_EQ(shelf.ChildCount(), 4u);
  pool.ReturnAllObjectsToPool();
  EXPECT_EQ(shelf.ChildCount(), 0u);
  EXPECT_EQ(pool.poolContainer()->ChildCount(), 4u);
  // The first parked copy comes back first, as the parent's last child.
  SceneObject& other = Find("Canvas/Item");
  // Copies were returned in the order they were handed out, so the next request gets the very
  // first one again.
  SceneObject* again = pool.GetObject(shelf);
  EXPECT_EQ(again, first);
  EXPECT_EQ(shelf.Child(shelf.ChildCount() - 1), again);
  (void)other;
}

TEST_F(KitTest, ReturningForeignObjectsIsLoggedAndChangesNothing) {
  ObjectPool a(Find("Canvas/Item"), 1, Find("Canvas/Parking"));
  ObjectPool b(Find("Canvas/Item"), 1, Find("Canvas/Parking"));
  engine::LogCapture log;
  // The shelf carries no PooledObject, so it cannot be traced to a pool.
  ObjectPool::ReturnObjectToPool(Find("Canvas/Shelf"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ObjectPool] This object is not part of any pool"));
  SceneObject* fromB = b.GetObject(Find("Canvas/Shelf"));
  // This copy does carry a PooledObject, but one belonging to pool b, so pool a must refuse it and
  // leave it on the shelf.
  a.ReturnObjectToPool(*fromB->GetComponent<PooledObject>());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ObjectPool] This object is not part of this object pool"));
  EXPECT_EQ(fromB->parent(), &Find("Canvas/Shelf"));
}

// The test replaces the wall clock with a millisecond counter it advances by hand, so the expected
// values do not depend on how long a frame takes.
TEST_F(KitTest, TweensEaseOnTheWallClockAndEndExactly) {
  int64_t now = 1'000'000;
  app_.runtime().SetWallClock([&] { return now; });
  SceneObject& item = Find("Canvas/Item");
  item.rect().anchoredPosition = {0, 7};
  int finished = 0;
  // With SetUseRect the tween drives the anchored position, which is what the checks read.
  Tween::PositionX(item, TweenStyle::EaseOut, 0, 100, 500)->SetUseRect(true)->SetFinishCallback(
      [&](SceneObject&) { ++finished; });
  app_.Frame();  // starts the tween (its times are taken when it first runs)
  app_.Frame();
  now += 250;
  app_.Frame();
  EXPECT_NEAR(item.rect().anchoredPosition.x, 87.5f, 0.01f);  // 1 - 0.5^3 of the way
  EXPECT_EQ(item.rect().anchoredPosition.y, 7);                 // only x moves
  // The clock is now 550 ms past the start of a 500 ms tween. The value must stop at exactly 100,
  // without overshooting.
  now += 300;
  app_.Frame();
  EXPECT_EQ(item.rect().anchoredPosition.x, 100);
  EXPECT_EQ(finished, 1);
  // Further frames must not call back again, and a finished tween can no longer be found on its
  // object.
  app_.Frames(3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Tween::GetTween(item, TweenType::PositionX), nullptr);
}

// Each leg lasts 100 ms, and a new leg is timed from the frame that ended the one before, not from
// the exact moment it was due.
TEST_F(KitTest, ReverseLoopRunsBackAndForthCallingBackAtEveryEnd) {
  int64_t now = 0;
  app_.runtime().SetWallClock([&] { return now; });
  SceneObject& item = Find("Canvas/Item");
  int ends = 0;
  Tween::ScaleX(item, TweenStyle::Linear, 1, 2, 100, LoopType::Reverse)->SetFinishCallback([&](SceneObject&) { ++ends; });
  app_.Frames(2);
  // At 150 the first leg is over, so the scale holds at 2 for this frame. The way back starts
  // here: at 200 it is half done, at 1.5. Counted from 100 it would already have reached 1.
  now += 150;
  app_.Frame();
  EXPECT_EQ(item.rect().localScale.x, 2);
  now += 50;
  app_.Frame();
  EXPECT_NEAR(item.rect().localScale.x, 1.5f, 0.01f);
  // At 300 the way back has run 150 of its 100 ms, so it ends at exactly 1 and makes the second
  // callback.
  now += 100;
  app_.Frame();
  EXPECT_EQ(item.rect().localScale.x, 1);
  EXPECT_EQ(ends, 2);
}

// Six tweens of different types run on one object at the same time. After 50 of 100 ms each value
// must be halfway between its own ends, such as 0.5 to 0 giving 0.25 for the pivot.
TEST_F(KitTest, DepthTurnPivotAndMaterialTweensMoveTheirOwnValue) {
  int64_t now = 0;
  app_.runtime().SetWallClock([&] { return now; });
  SceneObject& item = Find("Canvas/Item");
  Tween::PositionZ(item, TweenStyle::Linear, 0, 10, 100, true);
  Tween::RotateX(item, TweenStyle::Linear, 0, 60, 100);
  Tween::RotateY(item, TweenStyle::Linear, 0, 90, 100);
  Tween::PivotX(item, TweenStyle::Linear, 0.5f, 0, 100);
  Tween::PivotY(item, TweenStyle::Linear, 0.5f, 1, 100);
  Tween::ColourMaterial(item, TweenStyle::Linear, engine::Color(1, 1, 1, 1), engine::Color(0, 0, 1, 1), 100);
  // One frame starts the tweens, so their times are taken before the clock moves.
  app_.Frame();
  now += 50;
  app_.Frame();
  const engine::UiRect& r = item.rect();
  EXPECT_NEAR(r.positionZ, 5, 1e-3f);
  EXPECT_NEAR(r.rotationX, 30, 1e-3f);
  EXPECT_NEAR(r.rotationY, 45, 1e-3f);
  EXPECT_NEAR(r.pivot.x, 0.25f, 1e-3f);
  EXPECT_NEAR(r.pivot.y, 0.75f, 1e-3f);
  // The template was built without a Material, so the colour tween has to supply one.
  ASSERT_NE(item.GetComponent<engine::Material>(), nullptr);
  EXPECT_NEAR(item.GetComponent<engine::Material>()->color.r, 0.5f, 1e-3f);
  EXPECT_EQ(r.rotation, 0);  // each type moves only its own value
  // 110 ms is past the end, so the end values are compared exactly instead of within a tolerance.
  now += 60;
  app_.Frame();
  EXPECT_EQ(r.positionZ, 10);
  EXPECT_EQ(r.rotationX, 60);
  EXPECT_EQ(r.rotationY, 90);
  EXPECT_EQ(item.GetComponent<engine::Material>()->color, engine::Color(0, 0, 1, 1));
  // Tweens are looked up by type, so each of the six must be gone separately.
  for (TweenType t : {TweenType::PositionZ, TweenType::RotateX, TweenType::RotateY, TweenType::PivotX,
                      TweenType::PivotY, TweenType::ColourMaterial})
    EXPECT_EQ(Tween::GetTween(item, t), nullptr);
}

// Covers a fixed centre, a centre that is another object, and an axis lying flat in the view.
TEST_F(KitTest, RotateAroundTurnsAboutAPointOrAMovingPoint) {
  int64_t now = 0;
  app_.runtime().SetWallClock([&] { return now; });
  SceneObject& item = Find("Canvas/Item");
  SceneObject& hub = Find("Canvas").AddChild("Hub");
  engine::SetWorldPosition(item, {100, 0, 0});
  // A quarter turn about the world origin and the view axis: from (100, 0) to (0, 100).
  Tween::RotateAround(item, TweenStyle::Linear, engine::Vec3{0, 0, 0}, engine::Vec3{0, 0, 1}, 90, 100);
  app_.Frame();
  now += 50;
  app_.Frame();
  // Halfway is 45 degrees along the arc, about (70.71, 70.71). Moving in a straight line between
  // the ends would give (50, 50).
  engine::Vec3 half = engine::WorldPosition(item);
  EXPECT_NEAR(half.x, 100 * std::cos(3.14159265f / 4), 0.01f);
  EXPECT_NEAR(half.y, 100 * std::sin(3.14159265f / 4), 0.01f);
  EXPECT_NEAR(item.rect().rotation, 45, 1e-3f);  // its own angle turns with it
  now += 60;
  app_.Frame();
  EXPECT_NEAR(engine::WorldPosition(item).x, 0, 0.01f);
  EXPECT_NEAR(engine::WorldPosition(item).y, 100, 0.01f);
  EXPECT_NEAR(item.rect().rotation, 90, 1e-3f);
  // About a moving point: the hub moves, the turn follows it.
  engine::SetWorldPosition(hub, {0, 100, 0});
  engine::SetWorldPosition(item, {50, 100, 0});
  // Passing the object instead of a point makes the tween follow the hub's current position.
  Tween::RotateAround(item, TweenStyle::Linear, hub, engine::Vec3{0, 0, 1}, 180, 100);
  app_.Frame();
  // Hub and item move up together, so the item stays 50 to the right of its centre and half a turn
  // takes it to (-50, 200). Around the old centre at (0, 100) it would land at (-50, 0).
  engine::SetWorldPosition(hub, {0, 200, 0});
  engine::SetWorldPosition(item, {50, 200, 0});
  now += 200;
  app_.Frame();
  EXPECT_NEAR(engine::WorldPosition(item).x, -50, 0.01f);
  EXPECT_NEAR(engine::WorldPosition(item).y, 200, 0.01f);
  // About a flat axis the object turns over: its height shows foreshortened.
  SceneObject& card = Find("Canvas").AddChild("Card");
  // The centre is the card's own position, so it turns in place. The cosine of 60 degrees is one
  // half, so a height of 100 shows as 50.
  Tween::RotateAround(card, TweenStyle::Linear, engine::WorldPosition(card), engine::Vec3{1, 0, 0}, 60, 100);
  app_.Frame();
  now += 200;
  app_.Frame();
  EXPECT_NEAR(card.rect().rotationX, 60, 1e-3f);
  EXPECT_NEAR(card.rect().WorldRect().height, 50, 1e-2f);
}

// World objects belonging to a screen must slide with it, by one view width in world units, even
// though the screens themselves are laid out in canvas units.
TEST_F(KitTest, ShownScreensWorldObjectsCentreOnTheViewAcrossThePartsWorldWidth) {
  SceneObject& canvas = Find("Canvas");
  // The orthographic size is half the height of the view, so the view is 10 units high and 10 *
  // 1080 / 1920 = 5.625 wide.
  canvas.AddComponent<engine::WorldCamera>().orthographicSize = 5;
  SceneObject& world = app_.runtime().CreateObject("World");
  SceneObject& planet = world.AddChild("Planet");
  SceneObject& moon = world.AddChild("Moon");
  auto& controllerObj = canvas.AddChild("Screens");
  auto& screens = controllerObj.AddComponent<UIScreenController>();
  screens.animationSpeed = 100;
  // The screens are linked to their world objects and listed in the controller before the first
  // frame, because the controller places them when it starts.
  for (auto [id, w] : {std::pair{"main", &planet}, std::pair{"game", &moon}}) {
    SceneObject& s = controllerObj.AddChild(std::string("Screen_") + id);
    s.rect().Stretch();
    auto& screen = s.AddComponent<UIScreen>();
    screen.id = id;
    screen.worldObjects.emplace_back(w);
    screens.uiScreens.emplace_back(&screen);
  }
  app_.Frames(2);  // the controller starts: every screen hidden, then "main" shown at once
  const float worldWidth = 2 * 5 * 1080.f / 1920.f;
  EXPECT_NEAR(screens.WorldWidth(), worldWidth, 1e-4f);
  EXPECT_NEAR(engine::WorldPosition(planet).x, 0, 1e-3f);
  // World x 0 must fall on the middle of the 1080-wide canvas.
  EXPECT_NEAR(planet.rect().LocalToWorldPoint({0, 0}).x, 540, 0.01f);  // the middle of the view
  EXPECT_NEAR(engine::WorldPosition(moon).x, -worldWidth, 1e-3f);      // waiting off to the left
  // Going forward, the old screen's object leaves to the left. Going back reverses this, and the
  // object being left ends up one width to the right.
  screens.Show("game", false, true, false, nullptr, "");
  // The run has to outlast the slide, whose length comes from the animation speed set above.
  app_.RunFor(0.3f);
  EXPECT_NEAR(engine::WorldPosition(moon).x, 0, 1e-3f);
  EXPECT_NEAR(engine::WorldPosition(planet).x, -worldWidth, 1e-3f);
  screens.Show("main", true, true, false, nullptr, "");  // back: the planet returns from the left
  app_.RunFor(0.3f);
  EXPECT_NEAR(engine::WorldPosition(planet).x, 0, 1e-3f);
  EXPECT_NEAR(engine::WorldPosition(moon).x, worldWidth, 1e-3f);
}

// Show and Hide each start tweens that finish later, so the cases here are repeated calls and
// calls that overlap.
TEST_F(KitTest, PopupShowAndHideAreIdempotentAndShowingAgainMidHideStaysShown) {
  SceneObject& canvas = Find("Canvas");
  SceneObject& popupObj = canvas.AddChild("Popup");
  auto& popup = popupObj.AddComponent<Popup>();
  SceneObject& bg = popupObj.AddChild("Bg");
  popup.background = &bg.AddComponent<engine::Image>();
  popup.uiContainer = &popupObj.AddChild("Box");
  popupObj.SetActive(false);
  popup.Show();
  popup.Show();
  EXPECT_EQ(popupObj.GetComponents<Tween>().size(), 0u);  // components are on bg and box
  // Two tweens, not four: the second Show added nothing.
  EXPECT_EQ(popup.uiContainer->GetComponents<Tween>().size(), 2u);
  app_.RunFor(0.5f);
  EXPECT_EQ(popup.uiContainer->rect().localScale.x, 1);
  popup.Hide();
  app_.RunFor(0.1f);
  // The interrupted hide must not switch the object off when its time comes. The run below lasts
  // past that moment before checking.
  popup.Show();  // before the hide finished
  app_.RunFor(0.6f);
  EXPECT_TRUE(popupObj.activeSelf());
  EXPECT_EQ(popup.uiContainer->rect().localScale.y, 1);
  // Left to finish, the hide does switch the object off.
  popup.Hide();
  app_.RunFor(0.6f);
  EXPECT_FALSE(popupObj.activeSelf());
  popup.Hide();  // already hidden: nothing
  EXPECT_FALSE(popup.isShowing);
}

// Keyboard and screens through the real scene.
using SceneKitTest = CrosswordSceneTest;

// The rows hold 10, 9 and 7 letters, 26 together. The two special keys bring the last row to 9, at
// positions 0 and 8.
TEST_F(SceneKitTest, LatinKeyboardHasThreeRowsWithCloseAndBackspaceFramingTheLast) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  Keyboard& kb = *controller().keyboard;
  SceneObject& rows = *kb.keyboardContainer;
  ASSERT_EQ(rows.ChildCount(), 3u);
  EXPECT_EQ(rows.Child(0)->ChildCount(), 10u);
  EXPECT_EQ(rows.Child(1)->ChildCount(), 9u);
  ASSERT_EQ(rows.Child(2)->ChildCount(), 9u);
  EXPECT_EQ(rows.Child(2)->Child(0)->GetComponent<KeyboardButton>()->keyId, Keyboard::KeyId::CloseKeyboard);
  EXPECT_EQ(rows.Child(2)->Child(8)->GetComponent<KeyboardButton>()->keyId, Keyboard::KeyId::Backspace);
  // A second layout reuses the keys; nothing of the first stays visible.
  kb.SetCharacters(u"AB  C");
  ASSERT_EQ(rows.ChildCount(), 3u);
  EXPECT_EQ(rows.Child(0)->ChildCount(), 2u);
  EXPECT_EQ(rows.Child(1)->ChildCount(), 0u);  // two spaces: an empty row
  EXPECT_EQ(rows.Child(2)->ChildCount(), 3u);
  // The new layout needs a frame before the key's screen position is read for the tap.
  app().Frame();
  engine::LogCapture log;
  // Tapping by position shows that a reused key answers with its new identity, not the one it had
  // in the first layout.
  app().TapAt(rows.Child(2)->Child(2)->rect().ScreenRect().center());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "[Keyboard] Key pressed: Backspace, ")) << "a key press is a debug line";
}

// The callback counts real switches, so a show that is turned away can be told from one that
// succeeds.
TEST_F(SceneKitTest, ScreensIgnoreShowsDuringASlideAndTheBackKeyQuitsOnlyOnMain) {
  StartWithSection({LatinPuzzleText()});
  auto* screens = UIScreenController::Instance(app().runtime());
  ASSERT_NE(screens, nullptr);
  int switches = 0;
  screens->OnSwitchingScreens = [&](const std::optional<std::string>&, const std::string&, bool) { ++switches; };
  screens->Show("main", false, true, false, nullptr, "");  // already current
  EXPECT_EQ(switches, 0);
  engine::LogCapture log;
  screens->Show("nowhere", false, true, false, nullptr, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[UIScreenController] No UIScreen exists with the id nowhere"));
  screens->Show("sections", false, true, false, nullptr, "");
  // No frame runs between the two calls, so the slide to the sections screen is certainly still
  // going on.
  screens->Show("game", false, true, false, nullptr, "");  // mid-slide: ignored
  EXPECT_EQ(screens->CurrentScreenId(), "sections");
  WaitForSlides();
  app().Key(engine::Key::Escape);
  EXPECT_FALSE(app().runtime().quitRequested());
  // The third argument is false, so the switch happens without a slide and the back key can be
  // tested at once.
  screens->Show("main", true, false, false, nullptr, "");
  app().Key(engine::Key::Escape);
  EXPECT_TRUE(app().runtime().quitRequested());
}

// The content gives up exactly the height of the strip: 1920 - 90 = 1830.
TEST_F(SceneKitTest, EachScreenKeepsABannerStripBelowItsContent) {
  StartWithSection({LatinPuzzleText()});
  SceneObject* content = app().Find("Canvas/Screens/Screen_sections/screen_content");
  SceneObject* strip = app().Find("Canvas/Screens/Screen_sections/ad_placement");
  ASSERT_TRUE(content && strip);
  app().Frame();
  // The scene's screens keep a band as high as the banner (90 on this 1080 x 1920 screen).
  EXPECT_NEAR(content->rect().size().y, 1830, 0.5f);
  EXPECT_NEAR(strip->rect().size().y, 90, 0.5f);
  // World y grows upwards, so the larger value means the content lies above the strip.
  EXPECT_GT(content->rect().WorldRect().y, strip->rect().WorldRect().y);
  EXPECT_EQ(strip->SiblingIndex(), 1);
}

}  // namespace
}  // namespace CrosswordGame::testing
