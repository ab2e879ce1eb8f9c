// Screens and popups driven as a player does: forward moves, back, Home, the back key with
// popups open, swipes interrupted, popups shown twice, the scene-level actions.
#include "games/tavolin/screen/screen_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/input.h"
#include "engine/testing/test_app.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/ui/banner_facts.h"

namespace Tavolin {
namespace {
using engine::SceneObject;

// Keeps the data of the latest OnShowing and counts the calls, so a test can tell whether a second
// Show reached the popup again.
class TestPopup : public engine::ComponentOf<TestPopup, Popup> {
 public:
  static constexpr const char* kTypeName = "TestPopup";
  std::vector<std::any> shownWith;
  int showings = 0;
  void OnShowing(const std::vector<std::any>& inData) override {
    shownWith = inData;
    ++showings;
  }
};

// Builds a canvas with screens A (home), B and C and two popups, then loads it afresh for each
// test. The swipes are linear and last 0.5, so the position at any step can be worked out by hand:
// at 0.25 a screen is exactly halfway.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.runtime().scenes().Register("Screens", [this](engine::Runtime&, SceneObject& root) {
      SceneObject& canvas = root.AddChild("Canvas");
      canvas.AddComponent<engine::Canvas>();
      canvas.rect().Stretch();
      auto& manager = canvas.AddComponent<ScreenManager>();
      manager.homeScreenId = "A";
      for (const char* id : {"A", "B", "C"}) {
        SceneObject& s = canvas.AddChild(std::string("Screen") + id);
        s.rect().Stretch();
        auto& screen = s.AddComponent<Screen>();
        screen.id = id;
        for (TransitionInfo* t : {&screen.showTransition, &screen.hideTransition}) {
          t->animate = true;
          t->animationType = TransitionInfo::Type::Swipe;
          t->animationDuration = 0.5f;
          t->animationStyle = UIAnimation::Style::Linear;
        }
        manager.screens.push_back(&screen);
      }
      auto& popups = canvas.AddComponent<PopupManager>();
      for (const char* id : {"settings", "confirm"}) {
        SceneObject& p = canvas.AddChild(std::string("Popup_") + id);
        p.rect().Stretch();
        p.SetActive(false);
        auto& popup = p.AddComponent<TestPopup>();
        popup.animContainer = &p.AddChild("Container");
        popups.popupInfos.push_back({id, &popup});
      }
    });
    app.runtime().LoadSceneNow("Screens");
    // These pointers belong to the scene just loaded. A test that loads another scene has to fetch
    // the instance again, as the scene action test does.
    manager = ScreenManager::Instance(app.runtime());
    popups = PopupManager::Instance(app.runtime());
    app.Frame();
  }
  Screen& S(const char* id) { return *manager->GetScreenById(id); }
  float Alpha(const char* id) { return S(id).object().GetComponent<engine::GroupFader>()->alpha; }
  float X(const char* id) { return S(id).object().rect().anchoredPosition.x; }
  // The cast holds because SetUp gives both popups the type TestPopup.
  TestPopup& P(const char* id) { return static_cast<TestPopup&>(*popups->GetPopupById(id)); }
  // Running for 1 outlasts the 0.5 swipes, so their finish listeners have run and hidden screens
  // are at alpha 0.
  void Settle() { app.RunFor(1); }

  engine::testing::TestApp app;
  ScreenManager* manager = nullptr;
  PopupManager* popups = nullptr;
};

// The first Show has no screen to leave, which is why the back stack is empty although a screen
// was shown.
TEST_F(ScreensTest, StartsOnHomeWithTheOthersHidden) {
  EXPECT_EQ(manager->CurrentScreenId(), "A");
  EXPECT_FLOAT_EQ(Alpha("A"), 1);
  EXPECT_FLOAT_EQ(Alpha("B"), 0);
  EXPECT_FALSE(S("B").object().GetComponent<engine::GroupFader>()->blocksInput);
  EXPECT_TRUE(manager->backStack().empty());
}

TEST_F(ScreensTest, ForwardTwiceAndBackTwiceReturnsHomeWithSwipesFromTheLeft) {
  std::vector<std::pair<std::string, std::string>> switches;
  manager->OnSwitchingScreens.AddListener([&](const std::string& f, const std::string& t) { switches.emplace_back(f, t); });
  manager->Show("B");
  // Half of the 0.5 swipe: B has come from 1080 to 540 while A has gone from 0 to -540.
  app.Step(0.25f);
  EXPECT_NEAR(X("B"), 1080 / 2.f, 1);  // coming in from the right
  EXPECT_NEAR(X("A"), -1080 / 2.f, 1);
  Settle();
  manager->Show("C");
  Settle();
  // Only the screens left by forward moves are listed, oldest first; C is current and not on the
  // stack.
  EXPECT_EQ(manager->backStack(), (std::vector<std::string>{"A", "B"}));
  EXPECT_FLOAT_EQ(Alpha("A"), 0);
  EXPECT_FLOAT_EQ(Alpha("B"), 0);
  manager->Back();
  app.Step(0.25f);
  EXPECT_NEAR(X("B"), -1080 / 2.f, 1);  // from the left going back
  EXPECT_NEAR(X("C"), 1080 / 2.f, 1);   // leaving to the right
  Settle();
  manager->Back();
  Settle();
  EXPECT_EQ(manager->CurrentScreenId(), "A");
  EXPECT_TRUE(manager->backStack().empty());
  EXPECT_FLOAT_EQ(Alpha("A"), 1);
  EXPECT_FLOAT_EQ(X("A"), 0);
  EXPECT_FLOAT_EQ(Alpha("C"), 0);
  // Returns raise the event as well, with the ids in the order of travel. The first showing of A
  // raised none, and the listener was added later anyway.
  EXPECT_EQ(switches, (std::vector<std::pair<std::string, std::string>>{{"A", "B"}, {"B", "C"}, {"C", "B"}, {"B", "A"}}));
  engine::LogCapture log;
  manager->Back();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[ScreenController] There is no screen on the back stack to go back to."));
}

// The short Show returns early for the current screen, while the long form has no such check: it
// hides A, pushes A onto the stack and shows A again.
TEST_F(ScreensTest, ShowingTheCurrentScreenAndHome) {
  manager->Show("A");
  EXPECT_TRUE(manager->backStack().empty());
  manager->Show("A", false, false);  // the long form hides and shows it again
  EXPECT_EQ(manager->backStack(), std::vector<std::string>{"A"});
  Settle();
  EXPECT_FLOAT_EQ(Alpha("A"), 1);  // the show came after the hide: it stays visible
  manager->ClearBackStack();
  manager->Home();  // already home: nothing, the stack kept
  manager->Show("B");
  manager->Show("C");
  Settle();
  // The stack holds A and B here with C current. Home goes straight to A and drops both entries,
  // so a later Back has nowhere to go.
  manager->Home();
  Settle();
  EXPECT_EQ(manager->CurrentScreenId(), "A");
  EXPECT_TRUE(manager->backStack().empty());
}

// Covers the serial check in Screen::Transition. The hide begun by Back would set B invisible when
// it finishes, unless the later show cancels that.
TEST_F(ScreensTest, ASwipeInterruptedByAnotherShowLeavesTheScreenShown) {
  manager->Show("B");
  Settle();
  manager->Back();       // B starts swiping out
  // A fifth of the 0.5 swipe: B is about 216 to the right, still visible, with its hide not
  // finished.
  app.Step(0.1f);
  manager->Show("B");    // and is called back before it has gone
  Settle();
  EXPECT_EQ(manager->CurrentScreenId(), "B");
  // Alpha 1 after settling shows that the interrupted hide did not complete late. A is the one
  // that was hidden by the second Show.
  EXPECT_FLOAT_EQ(Alpha("B"), 1);
  EXPECT_TRUE(S("B").object().GetComponent<engine::GroupFader>()->interactable);
  EXPECT_FLOAT_EQ(X("B"), 0);
  EXPECT_FLOAT_EQ(Alpha("A"), 0);
}

// A failed Show logs two errors, one from GetScreenById and one from Show itself, and returns
// before the current screen is hidden.
TEST_F(ScreensTest, UnknownIdsLogAndChangeNothing) {
  engine::LogCapture log;
  manager->Show("Z");
  EXPECT_TRUE(log.Contains("[ScreenController] Showing screen Z"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ScreenController] Could not find screen with the given screenId: Z"));
  EXPECT_TRUE(log.Contains("[ScreenTransitionController] No Screen exists with the id Z"));
  EXPECT_EQ(manager->CurrentScreenId(), "A");
  popups->Show("nothing");
  EXPECT_TRUE(log.Contains("[PopupController] Popup with id nothing does not exist"));
}

// Each press takes exactly one step: confirm closes, then settings, then B returns to A, and only
// the fourth press quits. If OnFrame went on after closing a popup, the first press would already
// leave B.
TEST_F(ScreensTest, TheBackKeyClosesOnlyTheLatestPopupThenGoesBackThenQuits) {
  manager->Show("B");
  Settle();
  popups->Show("settings");
  popups->Show("confirm");
  Settle();
  app.Key(engine::Key::Escape);
  // Checked without settling: a popup stops counting as showing as soon as it is closed, not when
  // its fade ends.
  EXPECT_FALSE(P("confirm").isShowing());
  EXPECT_TRUE(P("settings").isShowing());
  EXPECT_EQ(manager->CurrentScreenId(), "B");
  app.Key(engine::Key::Escape);
  EXPECT_FALSE(P("settings").isShowing());
  app.Key(engine::Key::Escape);
  Settle();
  EXPECT_EQ(manager->CurrentScreenId(), "A");
  EXPECT_FALSE(app.runtime().quitRequested());
  // With home current and no popup open, the key reaches exitApp, which asks both the runtime and
  // the system service to quit; hence the two checks.
  app.Key(engine::Key::Escape);
  EXPECT_TRUE(app.runtime().quitRequested());
  EXPECT_TRUE(app.system().quitRequested);
}

// The second Show does not run OnShowing again, so the count stays 1 and the data stays 1, but its
// callback is added to the first. Hide passes one output value, which gives the text "second 1".
TEST_F(ScreensTest, APopupShownWhileShowingKeepsItsContentTakesTheNewCallbackAndIsListedOnce) {
  std::vector<std::string> calls;
  popups->Show("settings", {std::any(1)}, [&](bool cancelled, const std::vector<std::any>&) {
    calls.push_back(cancelled ? "first cancelled" : "first");
  });
  popups->Show("settings", {std::any(2)}, [&](bool cancelled, const std::vector<std::any>& out) {
    calls.push_back((cancelled ? "second cancelled " : "second ") + std::to_string(out.size()));
  });
  EXPECT_EQ(P("settings").showings, 1);
  EXPECT_EQ(std::any_cast<int>(P("settings").shownWith[0]), 1);
  // A second entry for the same popup would outlive the single Hide below and use up a press of
  // the back key.
  EXPECT_EQ(popups->activePopups().size(), 1u);
  P("settings").Hide(false, {std::any(std::string("done"))});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second 1"}));  // both openers are told
  EXPECT_TRUE(popups->activePopups().empty());
  // The back key is not swallowed by a stale entry: it goes back to the screens.
  manager->Show("B");
  Settle();
  app.Key(engine::Key::Escape);
  Settle();
  EXPECT_EQ(manager->CurrentScreenId(), "A");
}

// The start values must hold before any frame has run, or the popup would flash at full size
// first.
TEST_F(ScreensTest, APopupFadesInGrowsAndIsSwitchedOffWhenItHasFaded) {
  TestPopup& p = P("confirm");
  popups->Show("confirm", {std::any(std::string("x"))});
  SceneObject& box = *p.animContainer;
  EXPECT_TRUE(p.object().activeSelf());
  EXPECT_FLOAT_EQ(box.rect().localScale.x, 0);  // applied at once
  EXPECT_FLOAT_EQ(p.object().GetComponent<engine::GroupFader>()->alpha, 0);
  Settle();
  EXPECT_FLOAT_EQ(box.rect().localScale.x, 1);
  EXPECT_FLOAT_EQ(box.rect().localScale.y, 1);
  EXPECT_FLOAT_EQ(p.object().GetComponent<engine::GroupFader>()->alpha, 1);
  // The return value tells the back key handling whether a popup was closed. It is true here and
  // false at the end, when the press is free to act on the screens.
  EXPECT_TRUE(popups->CloseActivePopup());
  // The object has to stay active while the fade plays, so it is checked for being switched off
  // only after settling.
  Settle();
  EXPECT_FALSE(p.object().activeSelf());
  EXPECT_FALSE(popups->CloseActivePopup());
}

TEST_F(ScreensTest, SceneActionsLoadTheOtherGamesOpenTheStorePagesAndQuit) {
  bool mainBuilt = false, menuBuilt = false;
  app.runtime().scenes().Register("Main", [&](engine::Runtime&, SceneObject&) { mainBuilt = true; });
  app.runtime().scenes().Register("Tebo_StartMenu", [&](engine::Runtime&, SceneObject&) { menuBuilt = true; });
  manager->review();
  manager->loadURL();
  ASSERT_EQ(app.system().openedUrls.size(), 2u);
  EXPECT_NE(app.system().openedUrls[0].find("details"), std::string::npos);
  EXPECT_NE(app.system().openedUrls[1].find("developer"), std::string::npos);
  manager->goToMatch();
  // LoadScene takes effect in a following frame, unlike LoadSceneNow, so the flag is read after
  // one.
  app.Frame();
  EXPECT_TRUE(menuBuilt);
  app.runtime().LoadSceneNow("Screens");
  // The manager member dates from the scene that was replaced, so the instance is looked up again.
  ScreenManager::Instance(app.runtime())->goToFillWord();
  app.Frame();
  EXPECT_TRUE(mainBuilt);
}

TEST_F(ScreensTest, TheBackButtonAppearsAwayFromHome) {
  SceneObject& b = app.Find("Canvas")->AddChild("Back");
  b.rect().Place({0, 1}, {100, -100}, {120, 120});
  b.AddComponent<engine::Image>();
  b.AddComponent<engine::Button>();
  auto& back = b.AddComponent<ScreenBackButton>();
  back.fadeDuration = 0.1f;
  // OnStart must run before the first move: it adds the listener for OnSwitchingScreens, and a
  // switch from A to B made earlier would go unheard and leave the button invisible.
  app.Frame();
  EXPECT_FLOAT_EQ(back.CG().alpha, 0);
  manager->Show("B");
  Settle();
  EXPECT_FLOAT_EQ(back.CG().alpha, 1);
  // The tap runs Back, which returns to A. As A is the home screen, the same switch also fades the
  // button out.
  app.Tap("Canvas/Back");
  Settle();
  EXPECT_EQ(manager->CurrentScreenId(), "A");
  EXPECT_FLOAT_EQ(back.CG().alpha, 0);
}

// A leaves without animation while B fades in, so the two kinds of transition are checked within
// one move.
TEST_F(ScreensTest, FadesAndPlainSwitchesAndTheOnTransitionEvent) {
  Screen& b = S("B");
  b.showTransition.animationType = TransitionInfo::Type::Fade;
  int transitions = 0;
  b.showTransition.onTransition.AddListener([&] { ++transitions; });
  S("A").hideTransition.animate = false;
  manager->Show("B");
  // onTransition is raised when a transition has been started, not when its animation ends, so the
  // count is 1 before any frame.
  EXPECT_EQ(transitions, 1);
  EXPECT_FLOAT_EQ(Alpha("A"), 0);  // no animation: at once
  EXPECT_FALSE(S("A").object().GetComponent<engine::GroupFader>()->interactable);
  EXPECT_FLOAT_EQ(Alpha("B"), 0);  // the fade starts from nothing
  app.Step(0.25f);
  // The fade is linear too: 0.25 of 0.5 gives alpha 0.5.
  EXPECT_NEAR(Alpha("B"), 0.5f, 1e-3f);
  // The hide at start-up had swiped B off to the side. A show that fades must put x back to 0, or
  // B would fade in out of view.
  EXPECT_FLOAT_EQ(X("B"), 0);
  Settle();
  EXPECT_FLOAT_EQ(Alpha("B"), 1);
}

// Covers both ways a screen reaches the banner: by waiting for OnInitialised when it is shown too
// early, and at once when the ads are ready.
TEST_F(ScreensTest, TheBannerFollowsTheShownScreenOnceTheAdsAreReady) {
  BannerFacts& facts = BannerFacts::Of(app.runtime());
  facts.bannerAdsEnabled = true;
  S("B").adjustForBannerAd = true;
  manager->Show("B");
  EXPECT_FALSE(facts.bannerShown);  // not initialised yet: waits
  manager->Show("C");               // B hidden: its wait is cancelled
  // Only C is still listening. Had B's listener survived its hide, B could have switched the
  // banner on while C was showing.
  facts.MarkInitialised();
  EXPECT_FALSE(facts.bannerShown);  // C does not want the banner
  manager->Show("B");
  EXPECT_TRUE(facts.bannerShown);
  // Returns to C, whose own setting turns the banner off again; hiding B does not touch it.
  manager->Back();
  EXPECT_FALSE(facts.bannerShown);
}

}  // namespace
}  // namespace Tavolin
