// The scramble game and the learner's notebook: solved entries are met, a time-up or a bought
// hint puts the entry in the review queue, the solved entry's button and the end panel's list
// open entry cards, and an open card holds the game's input and its clock.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "engine/platform/input.h"
#include "games/jumbla/jumbla_game_controller.h"
#include "games/jumbla/jumbla_test_support.h"
#include "games/learner/learner.h"

namespace Jumbla {
namespace {
using testing::Entry;
using testing::ScrambleGame;

bool IsMet(ScrambleGame& g, const std::string& text) { return Learner::IsMet(g.app.runtime(), engine::ToUtf16(text)); }
bool IsQueued(ScrambleGame& g, const std::string& text) {
  return Learner::IsQueued(g.app.runtime(), engine::ToUtf16(text));
}
std::string OpenCard(ScrambleGame& g) { return engine::ToUtf8(Learner::OpenEntryCardText(g.app.runtime())); }
std::string Current(ScrambleGame& g) { return engine::ToUtf8(g.c().completeWord); }

// The buttons the end panel's list shows, in order.
std::vector<engine::SceneObject*> ListButtons(ScrambleGame& g, const std::string& panel) {
  std::vector<engine::SceneObject*> out;
  engine::SceneObject* content = g.app.Find(panel + "/Entries/Scroll/Viewport/Content");
  if (!content) return out;
  for (auto& child : content->children())
    if (child->activeSelf() && !child->IsDestroying()) out.push_back(child.get());
  return out;
}
std::string ButtonText(engine::SceneObject* button) {
  return button->FindChild("Text")->GetComponent<engine::Label>()->TextUtf8();
}

TEST(JumblaNotebook, ASolvedEntryIsMetAndItsButtonNamesItUntilTheNextSolve) {
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", ""}, {"如魚得水", ""}}, [](JumblaGameController& c) { c.time = 1000; });
  g.WaitForDeal();
  EXPECT_FALSE(g.Active("Canvas/ButtonEntry")) << "nothing solved yet";
  const std::string first = Current(g);
  EXPECT_FALSE(IsMet(g, first));
  g.Solve();
  EXPECT_TRUE(IsMet(g, first));
  EXPECT_FALSE(IsQueued(g, first)) << "solved without help";
  ASSERT_TRUE(g.Active("Canvas/ButtonEntry"));
  EXPECT_EQ(g.Label("Canvas/ButtonEntry/Text"), "查看「" + first + "」");

  g.WaitForDeal();
  const std::string second = Current(g);
  ASSERT_NE(second, first);
  EXPECT_FALSE(IsMet(g, second));
  EXPECT_EQ(g.Label("Canvas/ButtonEntry/Text"), "查看「" + first + "」") << "kept while the next entry is played";
  g.Solve();
  EXPECT_TRUE(IsMet(g, second));
  EXPECT_EQ(g.Label("Canvas/ButtonEntry/Text"), "查看「" + second + "」");
  ASSERT_TRUE(g.app.Tap("Canvas/ButtonEntry"));
  EXPECT_EQ(OpenCard(g), second);
}

// A saying is reported as its stage file writes it, spaces and all; the button reads it whole.
TEST(JumblaNotebook, ASentenceIsMetAsWrittenAndNamedWithoutItsSpaces) {
  ScrambleGame g(std::vector<Entry>{{"竹籃 打水 一場空", ""}}, [](JumblaGameController& c) { c.time = 1000; });
  g.WaitForDeal();
  g.Solve();
  EXPECT_TRUE(IsMet(g, "竹籃 打水 一場空"));
  EXPECT_EQ(g.Label("Canvas/ButtonEntry/Text"), "查看「竹籃打水一場空」");
  ASSERT_TRUE(g.app.Tap("Canvas/ButtonEntry"));
  EXPECT_EQ(OpenCard(g), "竹籃 打水 一場空");
}

struct MistakeCase {
  const char* name;
  void (*play)(ScrambleGame&);
  bool queued;
};
void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }

class JumblaMistake : public ::testing::TestWithParam<MistakeCase> {};

// What puts the entry on the board in the review queue, and what does not.
TEST_P(JumblaMistake, LandsInTheReviewQueue) {
  const MistakeCase& mc = GetParam();
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", "在別人最困難的時候及時伸出援手"}, {"如魚得水", "十分自在"}},
                 [](JumblaGameController& c) { c.time = 100; });
  g.WaitForDeal();
  const std::string entry = Current(g);
  mc.play(g);
  EXPECT_EQ(IsQueued(g, entry), mc.queued);
  EXPECT_TRUE(IsMet(g, entry) || !mc.queued) << "a queued entry counts as met";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumblaMistake,
    ::testing::Values(
        MistakeCase{"TheClockRanOutOnIt",
                    [](ScrambleGame& g) {
                      g.c().timeLeft = 0.05f;
                      g.app.RunFor(0.3f);
                      ASSERT_TRUE(g.c().isGameOver);
                    },
                    true},
        MistakeCase{"ItNeededTheBoughtHint",
                    [](ScrambleGame& g) {
                      ASSERT_TRUE(g.app.Tap("Canvas/ButtonHint"));
                      g.Solve();
                    },
                    true},
        MistakeCase{"SolvedWithoutHelp", [](ScrambleGame& g) { g.Solve(); }, false},
        MistakeCase{"TheClockRanOutAfterTheSolve",
                    [](ScrambleGame& g) {
                      g.Solve();
                      g.c().timeLeft = 0.05f;  // while the solved entry dances
                      g.app.RunFor(0.3f);
                      ASSERT_TRUE(g.c().isGameOver);
                    },
                    false}),
    [](const auto& p) { return std::string(p.param.name); });

// The next entry is not blamed for a time-up on the one before it.
TEST(JumblaNotebook, ATimeUpCountsAgainstTheEntryOnTheBoardOnly) {
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", ""}, {"如魚得水", ""}}, [](JumblaGameController& c) { c.time = 100; });
  g.WaitForDeal();
  const std::string first = Current(g);
  g.Solve();
  g.WaitForDeal();
  const std::string second = Current(g);
  g.c().timeLeft = 0.05f;
  g.app.RunFor(0.3f);
  ASSERT_TRUE(g.c().isGameOver);
  EXPECT_FALSE(IsQueued(g, first));
  EXPECT_TRUE(IsQueued(g, second));
}

TEST(JumblaNotebook, WhileACardIsOpenTheGameTakesNoInputAndItsClockStands) {
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", "及時伸出援手"}, {"如魚得水", "十分自在"}},
                 [](JumblaGameController& c) { c.time = 100; });
  g.WaitForDeal();
  g.Solve();
  g.WaitForDeal();
  const std::string second = Current(g);
  ASSERT_TRUE(g.app.Tap("Canvas/ButtonEntry"));
  ASSERT_FALSE(OpenCard(g).empty());
  EXPECT_EQ(g.app.runtime().timeScale(), 0.f) << "the card stops the clock";
  const float left = g.c().timeLeft;
  const std::vector<std::string> before = g.TileTexts();

  auto tiles = g.Tiles();
  ASSERT_GE(tiles.size(), 2u);
  g.app.Tap(tiles[0]->Path());
  g.app.Tap(tiles[1]->Path());
  g.app.RunFor(1);
  EXPECT_FALSE(g.c().isSwapping);
  EXPECT_FALSE(g.c().letterCurrent);
  EXPECT_EQ(g.TileTexts(), before);

  g.app.Tap("Canvas/ButtonPause");
  EXPECT_FALSE(g.c().isPaused) << "the pause button does not pause under the card";
  g.c().buttonHint->Press();
  EXPECT_FALSE(IsQueued(g, second)) << "the hint is not bought under the card";
  g.app.RunFor(2);
  EXPECT_EQ(g.c().timeLeft, left) << "the clock stands while the card is open";

  // The back key closes the card, and only that: the game does not pause too.
  g.app.Button("Cancel");
  g.app.Frames(2);
  EXPECT_EQ(OpenCard(g), "");
  EXPECT_FALSE(g.c().isPaused);
  EXPECT_FALSE(g.Active("PauseCanvas"));
  EXPECT_EQ(g.app.runtime().timeScale(), 1.f);
  g.app.RunFor(0.5f);
  EXPECT_LT(g.c().timeLeft, left) << "the clock runs again";
  g.app.Button("Cancel");
  EXPECT_TRUE(g.c().isPaused) << "the next back key pauses as usual";
}

// A control under the pause panel (reached with the keyboard, say) opens no card: the card
// would otherwise restore a running clock under the panel when it closes.
TEST(JumblaNotebook, NoCardOpensWhileThePausePanelHoldsTheGame) {
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", ""}, {"如魚得水", ""}}, [](JumblaGameController& c) { c.time = 100; });
  g.WaitForDeal();
  g.Solve();
  ASSERT_TRUE(g.app.Tap("Canvas/ButtonPause"));
  ASSERT_TRUE(g.c().isPaused);
  g.c().buttonEntry->Press();
  EXPECT_EQ(OpenCard(g), "");
  ASSERT_TRUE(g.app.Tap("PauseCanvas/ButtonResume"));
  EXPECT_EQ(g.app.runtime().timeScale(), 1.f);
  ASSERT_TRUE(g.app.Tap("Canvas/ButtonEntry"));
  EXPECT_FALSE(OpenCard(g).empty());
}

// A card opened over the pause panel from elsewhere (any scene may show one): resuming under it
// would set the clock running while the card is up, so 繼續 waits until the card is closed.
TEST(JumblaNotebook, ResumeWaitsForACardOpenOverThePausePanel) {
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", ""}}, [](JumblaGameController& c) { c.time = 100; });
  g.WaitForDeal();
  ASSERT_TRUE(g.app.Tap("Canvas/ButtonPause"));
  ASSERT_TRUE(Learner::ShowEntryCard(g.app.runtime(), u"雪中送炭"));
  g.app.Find("PauseCanvas/ButtonResume")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(g.c().isPaused);
  EXPECT_EQ(g.app.runtime().timeScale(), 0.f);
  g.app.Button("Cancel");  // closes the card; the game stays paused
  g.app.Frames(2);
  EXPECT_EQ(OpenCard(g), "");
  EXPECT_TRUE(g.c().isPaused);
  EXPECT_EQ(g.app.runtime().timeScale(), 0.f) << "the card gives back the paused clock";
  ASSERT_TRUE(g.app.Tap("PauseCanvas/ButtonResume"));
  EXPECT_FALSE(g.c().isPaused);
  EXPECT_EQ(g.app.runtime().timeScale(), 1.f);
}

TEST(JumblaNotebook, TheEndPanelListsTheSolvedEntriesAndOpensTheirCards) {
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", ""}, {"如魚得水", ""}, {"心花怒放", ""}},
                 [](JumblaGameController& c) { c.time = 1000; });
  std::vector<std::string> solved;
  for (int n = 0; n < 2; ++n) {
    g.WaitForDeal();
    solved.push_back(Current(g));
    g.Solve();
  }
  g.WaitForDeal();
  const std::string unsolved = Current(g);
  g.c().timeLeft = 0.05f;
  g.app.RunFor(2.5f);
  ASSERT_TRUE(g.Active("GameOverCanvas"));
  ASSERT_TRUE(g.Active("GameOverCanvas/Entries"));
  // The entry the clock ran out on was never solved: it waits in the review queue instead.
  EXPECT_TRUE(IsQueued(g, unsolved));
  const auto buttons = ListButtons(g, "GameOverCanvas");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(ButtonText(buttons[0]), solved[0]);
  EXPECT_EQ(ButtonText(buttons[1]), solved[1]);
  ASSERT_TRUE(g.app.Tap(buttons[1]->Path()));
  EXPECT_EQ(OpenCard(g), solved[1]);
  g.app.Button("Submit");
  g.app.Frame();
  EXPECT_TRUE(g.c().isGameOver) << "the confirm key belongs to the card, not to the play-again";
}

// With the keyboard: the arrows move between the list and the panel's buttons, and Return on a
// list button opens its card and does not also play again.
TEST(JumblaNotebook, TheKeyboardReachesTheListAndReturnOpensACardOnly) {
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", ""}, {"如魚得水", ""}}, [](JumblaGameController& c) { c.time = 100; });
  g.WaitForDeal();
  const std::string solved = Current(g);
  g.Solve();
  g.WaitForDeal();
  g.c().timeLeft = 0.05f;
  g.app.RunFor(2.5f);
  const auto buttons = ListButtons(g, "GameOverCanvas");
  ASSERT_EQ(buttons.size(), 1u);
  // From play-again the arrows reach the list, and never leave the panel.
  g.app.runtime().uiEvents().SetSelected(g.app.Find("GameOverCanvas/ButtonRestart")->GetComponent<engine::Button>());
  g.app.Key(engine::Key::Up);
  g.app.Frame();
  EXPECT_EQ(g.app.runtime().uiEvents().selected(), buttons[0]->GetComponent<engine::Button>());
  g.app.Key(engine::Key::Down);
  g.app.Key(engine::Key::Down);
  g.app.Key(engine::Key::Down);
  g.app.Frame();
  EXPECT_EQ(g.app.runtime().uiEvents().selected(), g.app.Find("GameOverCanvas/ButtonMainMenu")->GetComponent<engine::Button>());
  g.app.Key(engine::Key::Up);
  g.app.Key(engine::Key::Up);
  g.app.Frame();
  ASSERT_EQ(g.app.runtime().uiEvents().selected(), buttons[0]->GetComponent<engine::Button>());
  g.app.Key(engine::Key::Return);
  g.app.Frame();
  EXPECT_EQ(OpenCard(g), solved);
  EXPECT_TRUE(g.c().isGameOver);
  EXPECT_TRUE(g.Active("GameOverCanvas")) << "no restart behind the card";
}

TEST(JumblaNotebook, AGameOverWithNothingSolvedShowsNoList) {
  ScrambleGame g(std::vector<Entry>{{"雪中送炭", ""}}, [](JumblaGameController& c) { c.time = 100; });
  g.WaitForDeal();
  g.c().timeLeft = 0.05f;
  g.app.RunFor(2.5f);
  ASSERT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_FALSE(g.Active("GameOverCanvas/Entries"));
}

// An entry the glossary does not know is still solved as usual, with no control for a card.
TEST(JumblaNotebook, AnEntryWithoutAGlossaryEntryGetsNoControl) {
  ScrambleGame g(std::vector<Entry>{{"甲乙丙丁", ""}}, [](JumblaGameController& c) { c.time = 1000; });
  ASSERT_FALSE(Learner::HasEntry(g.app.runtime(), u"甲乙丙丁"));
  g.WaitForDeal();
  g.Solve();
  EXPECT_EQ(g.c().score, 100.f);
  EXPECT_FALSE(g.Active("Canvas/ButtonEntry"));
  g.app.RunFor(3);
  ASSERT_TRUE(g.Active("VictoryCanvas"));
  EXPECT_FALSE(g.Active("VictoryCanvas/Entries"));
}

// --- Layout ----------------------------------------------------------------------------

bool Overlap(const engine::RectF& a, const engine::RectF& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The entry button sits between the back and pause buttons, clear of the hint button and the
// tiles; the end panel's parts stay apart inside its box: on a 9:16 screen (a landscape
// window's band too) and on a tall phone, where the canvas is narrower.
TEST(JumblaNotebookLayout, NothingOverlapsOnTallAndStandardScreens) {
  const std::pair<int, int> sizes[] = {{1080, 1920}, {607, 1080}, {1080, 2340}, {360, 800}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ScrambleGame g(std::vector<Entry>{{"竹籃 打水 一場空", "白忙一場"}, {"雪中送炭", ""}},
                   [](JumblaGameController& c) { c.time = 1000; });
    g.app.runtime().screen().width = w;
    g.app.runtime().screen().height = h;
    g.app.runtime().screen().safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    g.WaitForDeal();
    g.Solve();
    g.app.Frame();
    ASSERT_TRUE(g.Active("Canvas/ButtonEntry"));
    const engine::RectF entry = g.app.Find("Canvas/ButtonEntry")->rect().ScreenRect();
    EXPECT_GE(entry.x, 0);
    EXPECT_LE(entry.xMax(), static_cast<float>(w));
    for (const char* other : {"Canvas/ButtonBack", "Canvas/ButtonPause", "Canvas/ButtonHint", "Canvas/LettersGrid"})
      EXPECT_FALSE(Overlap(entry, g.app.Find(other)->rect().ScreenRect())) << other;

    g.c().timeLeft = 0.05f;
    g.app.RunFor(2.5f);
    ASSERT_TRUE(g.Active("GameOverCanvas/Entries"));
    const engine::RectF box = g.app.Find("GameOverCanvas/Panel")->rect().ScreenRect();
    const char* parts[] = {"GameOverCanvas/TextTitle", "GameOverCanvas/ScoreTexts", "GameOverCanvas/Entries",
                           "GameOverCanvas/ButtonRestart", "GameOverCanvas/ButtonMainMenu"};
    for (const char* part : parts) {
      const engine::RectF r = g.app.Find(part)->rect().ScreenRect();
      EXPECT_TRUE(r.x >= box.x && r.xMax() <= box.xMax() && r.y >= box.y && r.yMax() <= box.yMax()) << part;
      EXPECT_GE(r.y, 0) << part;
      EXPECT_LE(r.yMax(), static_cast<float>(h)) << part;
      for (const char* other : parts) {
        if (other != part) {
          EXPECT_FALSE(Overlap(r, g.app.Find(other)->rect().ScreenRect())) << part << " / " << other;
        }
      }
    }
  }
}

}  // namespace
}  // namespace Jumbla
