#include "games/jumbla/jumbla_game_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/accessibility.h"

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "games/jumbla/jumbla_test_support.h"
#include "games/jumbla/letter_grid_layout.h"
#include "games/timed/fake_interstitial.h"

namespace Jumbla {
namespace {
using testing::Entry;
using testing::ScrambleGame;

std::vector<Entry> Idioms(int n) {
  static const char* kIdioms[] = {"一帆風順", "心花怒放", "畫蛇添足", "守株待兔", "亡羊補牢", "對牛彈琴"};
  std::vector<Entry> out;
  for (int i = 0; i < n; ++i) out.push_back({kIdioms[i], ""});
  return out;
}

// --- Levels --------------------------------------------------------------------------------

TEST(JumblaLevels, FirstLevelPlaysTheSmallestUnitCount) {
  ScrambleGame g(std::vector<Entry>{{"一二三四五六七八", ""}, {"甲乙丙丁", ""}});
  g.WaitForDeal();
  EXPECT_EQ(g.c().lettersCount, 4);
  EXPECT_EQ(g.c().longestWordLength, 8);
  EXPECT_EQ(g.Tiles().size(), 4u);
  EXPECT_EQ(g.c().currentWord, u"甲乙丙丁");
  EXPECT_TRUE(g.c().timeRunning);
}

struct LevelCase {
  const char* name;
  std::vector<Entry> entries;
  int wordsPerLevel;
  int solved;  // entries solved before the victory
};

class JumblaLevelEnd : public ::testing::TestWithParam<LevelCase> {};

// The level-up after a level raises the unit count by one; a level that finds nothing of its
// count with nothing solved in it ends in victory half a second later. Unit counts are never
// skipped, so an eight-character entry after a four-character level is never reached.
TEST_P(JumblaLevelEnd, LevelsUpThenWins) {
  const LevelCase& lc = GetParam();
  ScrambleGame g(lc.entries, [&](JumblaGameController& c) {
    c.wordsPerLevel = lc.wordsPerLevel;
    c.time = 1000;
  });
  g.SolveEntries(lc.solved);
  for (int i = 0; i < 120 && !g.c().isGameOver; ++i) g.app.Frame();
  ASSERT_TRUE(g.c().isGameOver);
  EXPECT_EQ(g.c().score, 100.f * lc.solved);
  EXPECT_EQ(g.c().currentLevel, 2);
  EXPECT_EQ(g.c().lettersCount, 5);
  EXPECT_FALSE(g.c().timeRunning);
  EXPECT_FALSE(g.Active("VictoryCanvas"));
  g.app.RunFor(0.55f);
  EXPECT_TRUE(g.Active("VictoryCanvas"));
  EXPECT_EQ(g.Label("VictoryCanvas/TextTitle"), "恭喜過關");
  EXPECT_EQ(g.Label("VictoryCanvas/ScoreTexts/TextScore"), "分數 " + std::to_string(100 * lc.solved));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumblaLevelEnd,
    ::testing::Values(LevelCase{"FiveIdiomsFillTheLevel", Idioms(5), 5, 5},
                      LevelCase{"ThreeIdiomsOfFive", Idioms(3), 5, 3},
                      LevelCase{"EightCharactersNeverReached", {{"甲乙丙丁", ""}, {"一二三四五六七八", ""}}, 5, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JumblaLevels, LevelUpAddsTheTimeBonusOfTheLevelThatEnded) {
  ScrambleGame g(Idioms(4), [](JumblaGameController& c) {
    c.wordsPerLevel = 1;
    c.lettersIncrease = 0;
    c.time = 100;
  });
  // Solves one entry and returns the largest rise of the clock from one frame to the next
  // until the level has gone up (the clock otherwise only falls).
  auto bonusOfNextLevelUp = [&] {
    g.WaitForDeal();
    g.Solve();
    const int level = g.c().currentLevel;
    float rise = 0, last = g.c().timeLeft;
    for (int i = 0; i < 120 && g.c().currentLevel == level; ++i) {
      g.app.Frame();
      rise = std::max(rise, g.c().timeLeft - last + 1.f / 60);
      last = g.c().timeLeft;
    }
    return rise;
  };
  EXPECT_NEAR(bonusOfNextLevelUp(), 5.f, 0.01f);   // after level 1
  EXPECT_NEAR(bonusOfNextLevelUp(), 10.f, 0.01f);  // after level 2
  EXPECT_EQ(g.c().currentLevel, 3);
  EXPECT_EQ(g.c().lettersCount, 4);
  EXPECT_EQ(g.c().wordsCount, 1);
}

// --- Tiles ---------------------------------------------------------------------------------

TEST(JumblaTiles, SentencePartsAreTilesAndSetTheCellWidth) {
  ScrambleGame g(std::vector<Entry>{{"一二 三四五 六七", ""}});
  g.WaitForDeal();
  auto texts = g.TileTexts();
  std::sort(texts.begin(), texts.end());
  std::vector<std::string> parts{"一二", "三四五", "六七"};
  std::sort(parts.begin(), parts.end());
  EXPECT_EQ(texts, parts);
  EXPECT_EQ(g.c().lettersCount, 3);
  EXPECT_EQ(g.c().currentWord, u"一二三四五六七");
  EXPECT_EQ(g.c().completeWord, u"一二 三四五 六七");
  auto* layout = g.c().lettersGrid->GetComponent<LetterGridLayout>();
  EXPECT_EQ(layout->cellSize.x, 116.f);  // 7 x 50 / 3, whole units
  EXPECT_EQ(layout->cellSize.y, 100.f);
  EXPECT_EQ(g.Tiles()[0]->rect().size().x, 116.f);
  g.Solve();
  g.app.Frame();
  EXPECT_EQ(g.c().score, 100.f);
}

// The font size a label is drawn at on the canvas (best fit and every parent's scale applied).
float DrawnFontSize(const engine::Label& label) {
  return label.EffectiveFontSize() * label.rect().LocalToWorld().ScaleY();
}

// Parts of two or three characters keep the cell size of the rule, but the grid of parts is drawn
// large enough that a three-character part reads at least as large as the hint above it.
TEST(JumblaTiles, ThreeCharacterPartsReadAtLeastAsLargeAsTheHint) {
  for (const char* sentence : {"一二 三四五 六七", "三個 臭皮匠", "一二三 四五六 七八九", "一二 三四 五六七 八九"}) {
    ScrambleGame g(std::vector<Entry>{{sentence, "提示文字"}}, {}, {}, true);
    g.WaitForDeal();
    g.app.RunFor(1);  // the tiles and the hint have come in
    const engine::Label* hint = g.app.runtime().Find("TextHint")->GetComponent<engine::Label>();
    ASSERT_TRUE(hint);
    const float hintSize = DrawnFontSize(*hint);
    ASSERT_GT(hintSize, 0.f);
    const engine::Label* longest = nullptr;
    for (engine::SceneObject* tile : g.Tiles())
      if (ScrambleGame::TileText(tile).size() == 9) longest = tile->FindChild("Text")->GetComponent<engine::Label>();
    ASSERT_TRUE(longest) << sentence;
    EXPECT_GE(DrawnFontSize(*longest), hintSize) << sentence;
    // The tiles stay inside the grid's area.
    const engine::RectF area = g.c().lettersGrid->rect().WorldRect();
    for (engine::SceneObject* tile : g.Tiles()) {
      const engine::RectF r = tile->rect().WorldRect();
      EXPECT_GE(r.x, area.x - 0.5f) << sentence;
      EXPECT_LE(r.x + r.width, area.x + area.width + 0.5f) << sentence;
      EXPECT_GE(r.y, area.y - 0.5f) << sentence;
      EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f) << sentence;
    }
  }
}

// The arrow keys move among the tiles (and the hint button under them) and never carry the focus
// out of the play area to the back button, where Return would leave the game (Escape pauses it).
TEST(JumblaTiles, ArrowsKeepTheFocusAmongTheTiles) {
  ScrambleGame g(std::vector<Entry>{{"一二三四", ""}});
  g.WaitForDeal();
  ASSERT_TRUE(g.c().eventSystem);
  for (engine::Key key : {engine::Key::Left, engine::Key::Down, engine::Key::Right, engine::Key::Up}) {
    for (int i = 0; i < 6; ++i) {
      g.app.Key(key);
      const engine::Component* selected = g.c().eventSystem->selected();
      ASSERT_TRUE(selected);
      const std::string& name = selected->object().name();
      EXPECT_TRUE(name == "Letter(Clone)" || name == "ButtonHint") << name << " after key " << static_cast<int>(key);
    }
  }
  g.app.Key(engine::Key::Return);
  g.app.RunFor(1);
  EXPECT_EQ(g.app.runtime().activeSceneName(), testing::kTestScene);
}

// A word after a sentence goes back to single-character tiles at their own size.
TEST(JumblaTiles, AWordAfterASentenceIsDrawnAtItsOwnSize) {
  ScrambleGame g(std::vector<Entry>{{"甲乙 丙丁", ""}, {"天地", ""}});
  g.WaitForDeal();
  EXPECT_GT(g.c().lettersGrid->rect().localScale.x, 1.f);
  g.Solve();
  g.WaitForDeal();
  ASSERT_EQ(g.c().currentWord, u"天地");
  EXPECT_EQ(g.c().lettersGrid->rect().localScale.x, 1.f);
}

TEST(JumblaTiles, WordAfterAPassedSentenceIsOneTilePerCharacter) {
  ScrambleGame g(std::vector<Entry>{{"甲乙 丙丁", ""}, {"天地", ""}});  // both have 2 units; the sentence comes first
  g.WaitForDeal();
  g.Solve();
  g.WaitForDeal();
  EXPECT_EQ(g.c().currentWord, u"天地");
  auto texts = g.TileTexts();
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"地", "天"}));
}

class JumblaScrambleGuard : public ::testing::TestWithParam<std::tuple<const char*, float>> {};

// Whatever the random draws, play never opens on the answer itself.
TEST_P(JumblaScrambleGuard, NeverOpensOnTheAnswer) {
  auto [word, draw] = GetParam();
  ScrambleGame g(std::vector<Entry>{{word, ""}}, [draw = draw](JumblaGameController& c) { c.random01Override = [draw] { return draw; }; });
  g.WaitForDeal();
  ASSERT_FALSE(g.Tiles().empty());
  EXPECT_NE(g.c().ReadGrid(), g.c().currentWord);
}

INSTANTIATE_TEST_SUITE_P(Draws, JumblaScrambleGuard,
                         ::testing::Combine(::testing::Values("天地", "甲乙丙", "一帆風順"),
                                            ::testing::Values(0.f, 0.4f, 0.6f, 1.f)));

// The scramble: for each position i of the grid's children (the hidden template first, then the
// new tiles), the child standing at i at that moment goes to the front for a draw above one
// half, else to the back; one draw per child.
struct ScrambleCase {
  const char* name;
  std::vector<float> draws;
  std::vector<std::string> dealt;
};

class JumblaScrambleDraws : public ::testing::TestWithParam<ScrambleCase> {};

TEST_P(JumblaScrambleDraws, MoveEachChildInTurnToTheFrontOrTheBack) {
  const ScrambleCase& sc = GetParam();
  size_t next = 0;
  ScrambleGame g(std::vector<Entry>{{"甲乙丙", ""}}, [&](JumblaGameController& c) {
    c.random01Override = [&] { return sc.draws.at(next++); };
  });
  g.WaitForDeal();
  EXPECT_EQ(next, sc.draws.size()) << "one draw per child of the grid";
  EXPECT_EQ(g.TileTexts(), sc.dealt);
}

// Grid [T, 甲, 乙, 丙]:
//  A: i0 T 0.9 front [T甲乙丙]; i1 甲 0.1 back [T乙丙甲]; i2 丙 0.6 front [丙T乙甲]; i3 甲 0.2 back.
//  B: i0 T 0.5 back [甲乙丙T]; i1 乙 0.51 front [乙甲丙T]; i2 丙 0.2 back [乙甲T丙]; i3 丙 0.3 back.
//  C: i0 T 0.6 front; i1 甲 0.7 front [甲T乙丙]; i2 乙 0.8 front [乙甲T丙]; i3 丙 0.9 front [丙乙甲T].
INSTANTIATE_TEST_SUITE_P(Draws, JumblaScrambleDraws,
                         ::testing::Values(ScrambleCase{"A", {0.9f, 0.1f, 0.6f, 0.2f}, {"丙", "乙", "甲"}},
                                           ScrambleCase{"B", {0.5f, 0.51f, 0.2f, 0.3f}, {"乙", "甲", "丙"}},
                                           ScrambleCase{"C", {0.6f, 0.7f, 0.8f, 0.9f}, {"丙", "乙", "甲"}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(JumblaTiles, TheGuardMovesTheFirstTileToTheBack) {
  // All draws at or below one half send each child to the back: for two tiles the scramble
  // leaves them in place, and the guard turns "天地" into "地天".
  ScrambleGame g(std::vector<Entry>{{"天地", ""}}, [](JumblaGameController& c) { c.random01Override = [] { return 0.4f; }; });
  g.WaitForDeal();
  EXPECT_EQ(g.TileTexts(), (std::vector<std::string>{"地", "天"}));
}

// The test scenes deal the same way on every run: the fixture's seed reaches the controller's
// own generator (the controller seeds it from the runtime when it is created).
TEST(JumblaFixture, DealsTheSameWayOnEveryRun) {
  auto deal = [] {
    ScrambleGame g(std::vector<Entry>{{"一二三四五六七八", ""}});
    g.WaitForDeal();
    return g.TileTexts();
  };
  const std::vector<std::string> first = deal();
  for (int run = 0; run < 3; ++run) EXPECT_EQ(deal(), first) << "run " << run + 2;
}

class JumblaEqualTiles : public ::testing::TestWithParam<bool> {};

TEST_P(JumblaEqualTiles, EitherOfTwoEqualTilesSolves) {
  const bool lastMatch = GetParam();
  ScrambleGame g(std::vector<Entry>{{"人山人海", ""}});
  g.WaitForDeal();
  std::vector<engine::SceneObject*> people;
  for (auto* t : g.Tiles())
    if (ScrambleGame::TileText(t) == "人") people.push_back(t);
  ASSERT_EQ(people.size(), 2u);
  g.Solve(lastMatch);
  g.app.Frame();
  EXPECT_EQ(g.c().score, 100.f);
}

INSTANTIATE_TEST_SUITE_P(Orders, JumblaEqualTiles, ::testing::Bool());

// --- Selection -----------------------------------------------------------------------------

TEST(JumblaSelection, PressingTheSelectedTileAgainClearsTheSelection) {
  ScrambleGame g(Idioms(1));
  g.WaitForDeal();
  auto* tile = g.Tiles()[0];
  g.c().SelectLetter(tile);
  EXPECT_EQ(g.c().letterCurrent.get(), tile);
  EXPECT_EQ(tile->GetComponent<engine::ClipPlayer>()->currentClip(), "LetterSelect");
  g.c().SelectLetter(tile);
  EXPECT_FALSE(g.c().letterCurrent);
  EXPECT_EQ(tile->GetComponent<engine::ClipPlayer>()->currentClip(), "LetterIdle");
}

TEST(JumblaSelection, TappingTwoTilesSwapsThemInTwentyFixedSteps) {
  ScrambleGame g(Idioms(1));
  g.WaitForDeal();
  auto before = g.TileTexts();
  auto* a = g.Tiles()[0];
  auto* b = g.Tiles()[1];
  const engine::Vec2 aStart = a->rect().WorldRect().center();
  const engine::Vec2 bStart = b->rect().WorldRect().center();
  ASSERT_TRUE(g.app.Tap(a->Path()));
  ASSERT_TRUE(g.app.Tap(b->Path()));
  EXPECT_TRUE(g.c().isSwapping);
  // 0.4 s of fixed steps; the frames of the second tap already ran one or two.
  for (int i = 0; i < 40 && g.c().isSwapping; ++i) g.app.Frame();
  EXPECT_FALSE(g.c().isSwapping);
  auto after = g.TileTexts();
  std::swap(before[0], before[1]);
  EXPECT_EQ(after, before);
  g.app.Frame();
  EXPECT_NEAR(a->rect().WorldRect().center().x, bStart.x, 0.5f);
  EXPECT_NEAR(b->rect().WorldRect().center().x, aStart.x, 0.5f);
}

TEST(JumblaSelection, PressesDuringASwapAreIgnoredAndPlayNothing) {
  ScrambleGame g(Idioms(1));
  g.WaitForDeal();
  auto tiles = g.Tiles();
  g.c().SelectLetter(tiles[0]);
  g.c().SelectLetter(tiles[1]);
  ASSERT_TRUE(g.c().isSwapping);
  const int played = g.app.audio().played;
  g.c().SelectLetter(tiles[2]);
  EXPECT_EQ(g.app.audio().played, played);
  EXPECT_NE(tiles[2]->GetComponent<engine::ClipPlayer>()->currentClip(), "LetterSelect");
  for (int i = 0; i < 60 && g.c().isSwapping; ++i) g.app.Frame();
  EXPECT_FALSE(g.c().letterCurrent);
}

TEST(JumblaSelection, PressesBeforeTheClockRunsAreIgnored) {
  ScrambleGame g(Idioms(1));
  g.WaitForDeal();
  g.c().timeRunning = false;
  g.c().SelectLetter(g.Tiles()[0]);
  EXPECT_FALSE(g.c().letterCurrent);
  g.c().timeRunning = true;
  g.c().isGameOver = true;
  g.c().SelectLetter(g.Tiles()[0]);
  EXPECT_FALSE(g.c().letterCurrent);
}

TEST(JumblaSelection, AWrongSwapCostsNothing) {
  ScrambleGame g(std::vector<Entry>{{"一帆風順", ""}});
  g.WaitForDeal();
  // Find a swap that does not produce the answer.
  auto tiles = g.Tiles();
  for (size_t i = 1; i < tiles.size(); ++i) {
    std::string read;
    auto texts = g.TileTexts();
    std::swap(texts[0], texts[i]);
    for (auto& t : texts) read += t;
    if (read == "一帆風順") continue;
    const float time = g.c().timeLeft;
    g.Swap(tiles[0], tiles[i]);
    g.app.Frame();
    EXPECT_EQ(g.c().score, 0.f);
    EXPECT_NEAR(g.c().timeLeft, time - 0.45f, 0.1f);  // only the swap's own time passed
    return;
  }
}

// --- Hint, clock, score --------------------------------------------------------------------

TEST(JumblaHint, WithoutHintsAtStartTheButtonShowsAndTheLabelStaysHidden) {
  ScrambleGame g(std::vector<Entry>{{"一帆風順", "比喻做事平穩"}});
  g.WaitForDeal();
  EXPECT_TRUE(g.Active("Canvas/ButtonHint"));
  EXPECT_FALSE(g.Active("Canvas/TextHint"));
  EXPECT_EQ(g.Label("Canvas/ButtonHint/Text"), "Hint (-15s)");
}

TEST(JumblaHint, HintCostsFifteenSecondsAndTimeUpFollowsOnTheNextFrame) {
  ScrambleGame g(std::vector<Entry>{{"一帆 風順", "比喻做事平穩"}}, {}, {}, true);
  g.WaitForDeal();
  EXPECT_TRUE(g.Active("Canvas/TextHint"));
  EXPECT_EQ(g.Label("Canvas/TextHint"), "比喻做事平穩");
  const float before = g.c().timeLeft;
  ASSERT_GT(before, 9.f);
  g.c().buttonHint->Press();
  EXPECT_NEAR(g.c().timeLeft, before - 15, 1e-4);
  EXPECT_FALSE(g.Active("Canvas/ButtonHint"));
  EXPECT_EQ(g.Label("Canvas/TextHint"), "一帆 風順");
  EXPECT_FALSE(g.c().isGameOver);
  g.app.Frame();
  EXPECT_TRUE(g.c().isGameOver);
  EXPECT_EQ(g.Label("Canvas/TextHint"), "一帆 風順");
  g.app.RunFor(1.9f);
  EXPECT_FALSE(g.Active("GameOverCanvas"));
  g.app.RunFor(0.2f);
  EXPECT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_EQ(g.Label("GameOverCanvas/TextTitle"), "遊戲結束");
  EXPECT_EQ(g.Label("GameOverCanvas/ScoreTexts/TextScore"), "分數 0");
}

TEST(JumblaClock, ShowsRoundedSecondsHalvesToEven) {
  struct Case {
    float left;
    const char* shown;
  };
  for (Case c : {Case{2.5f, "2"}, Case{3.5f, "4"}, Case{2.6f, "3"}, Case{0.4f, "0"}, Case{9.5f, "10"}}) {
    EXPECT_EQ(TimedGame::ClockText(c.left), c.shown) << c.left;
  }
  ScrambleGame g(Idioms(1));
  g.WaitForDeal();
  g.c().Pause(false);  // time scale 0: the frame takes nothing off the clock
  for (Case c : {Case{2.5f, "2"}, Case{0.4f, "0"}}) {
    g.c().timeLeft = c.left;
    g.app.Frame();
    EXPECT_EQ(g.Label("Canvas/SafeArea/TimerIcon/Text"), c.shown);
    EXPECT_FALSE(g.c().isGameOver);
  }
  EXPECT_NEAR(g.c().timerBar->fillAmount, 0.04f, 1e-5);
}

TEST(JumblaScore, DisplayRoundsUpAndCountsUpToTheScore) {
  EXPECT_EQ(TimedGame::ScoreText(150.2f), "151");
  EXPECT_EQ(TimedGame::ScoreText(150.f), "150");
  ScrambleGame g(Idioms(1));
  g.WaitForDeal();
  g.c().scoreCount = 150.2f;
  g.c().UpdateScore();
  EXPECT_EQ(g.Label("Canvas/SafeArea/ScoreText"), "151");
  g.c().scoreCount = 0;
  g.c().ChangeScore(100);
  g.app.Frame();
  EXPECT_EQ(g.Label("Canvas/SafeArea/ScoreText"), "17");  // a sixth of the gap in a 1/60 s frame, rounded up
  g.app.RunFor(3);
  EXPECT_EQ(g.Label("Canvas/SafeArea/ScoreText"), "100");
  EXPECT_LE(g.c().scoreCount, 100.f);
}

// --- Pause ---------------------------------------------------------------------------------

TEST(JumblaPause, PauseStopsTheClockAndTheSwapUntilResumed) {
  ScrambleGame g(Idioms(1));
  g.WaitForDeal();
  auto tiles = g.Tiles();
  g.c().SelectLetter(tiles[0]);
  g.c().SelectLetter(tiles[1]);
  g.app.Frames(3);
  ASSERT_TRUE(g.c().isSwapping);
  g.app.Button("Cancel");
  EXPECT_TRUE(g.c().isPaused);
  EXPECT_TRUE(g.Active("PauseCanvas"));
  EXPECT_EQ(g.app.runtime().timeScale(), 0.f);
  const float time = g.c().timeLeft;
  const engine::Vec2 where = tiles[0]->rect().WorldRect().center();
  g.app.RunFor(2);
  EXPECT_EQ(g.c().timeLeft, time);
  EXPECT_TRUE(g.c().isSwapping);
  EXPECT_EQ(tiles[0]->rect().WorldRect().center(), where);
  g.app.Button("Cancel");  // the pause panel holds the per-frame update: the key does nothing
  EXPECT_TRUE(g.c().isPaused);
  ASSERT_TRUE(g.app.Tap("PauseCanvas/ButtonResume"));
  EXPECT_FALSE(g.c().isPaused);
  EXPECT_FALSE(g.Active("PauseCanvas"));
  for (int i = 0; i < 40 && g.c().isSwapping; ++i) g.app.Frame();
  EXPECT_FALSE(g.c().isSwapping);
  EXPECT_LT(g.c().timeLeft, time);
}

// The pause panel carries the reading aids beside the sound switch; they work while paused.
TEST(JumblaPause, ThePausePanelSwitchesTheReadingAids) {
  ScrambleGame g(Idioms(1));
  g.WaitForDeal();
  g.app.Button("Cancel");
  ASSERT_TRUE(g.Active("PauseCanvas"));
  ASSERT_TRUE(g.app.Tap("PauseCanvas/ButtonLargeText"));
  EXPECT_TRUE(engine::Accessibility(g.app.runtime()).largeText);
  EXPECT_EQ(g.app.runtime().settings().GetInt(engine::kLargeTextKey), 1);
  ASSERT_TRUE(g.app.Tap("PauseCanvas/ButtonHighContrast"));
  EXPECT_TRUE(engine::Accessibility(g.app.runtime()).highContrast);
  EXPECT_TRUE(g.c().isPaused) << "a switch does not resume the game";
}

TEST(JumblaPause, StartPanelFreezesTheGameUntilStarted) {
  ScrambleGame g(Idioms(1), {}, "四字成語 第一關");
  g.app.Frames(30);
  EXPECT_TRUE(g.Active("StartCanvas"));
  EXPECT_EQ(g.Label("StartCanvas/TextTitle"), "四字成語 第一關");
  EXPECT_TRUE(g.c().isPaused);
  EXPECT_EQ(g.c().timeLeft, 10.f);
  ASSERT_TRUE(g.app.Tap("StartCanvas/ButtonStart"));
  EXPECT_FALSE(g.Active("StartCanvas"));
  g.app.RunFor(1);
  EXPECT_LT(g.c().timeLeft, 9.5f);
}

// --- End of game ---------------------------------------------------------------------------

struct BestCase {
  const char* name;
  float stored;  // < 0: nothing stored
  float score;
  bool expectKey;
  float expectBest;
};

class JumblaBestScore : public ::testing::TestWithParam<BestCase> {};

TEST_P(JumblaBestScore, StoredOnlyWhenStrictlyGreater) {
  const BestCase& bc = GetParam();
  const std::string key = std::string(testing::kTestScene) + "HighScore";
  ScrambleGame g(Idioms(1));
  auto& settings = g.app.runtime().settings();
  if (bc.stored >= 0) settings.SetFloat(key, bc.stored);
  g.app.runtime().LoadSceneNow(testing::kTestScene);  // re-read the best score
  g.WaitForDeal();
  g.c().score = bc.score;
  g.c().timeLeft = 0;
  g.app.RunFor(2.2f);
  ASSERT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_EQ(settings.HasKey(key), bc.expectKey);
  if (bc.expectKey) {
    EXPECT_EQ(settings.GetFloat(key), bc.expectBest);
  }
  EXPECT_EQ(g.Label("GameOverCanvas/ScoreTexts/TextHighScore"), "最高得分 " + engine::FormatFloat(bc.expectBest));
}

INSTANTIATE_TEST_SUITE_P(Cases, JumblaBestScore,
                         ::testing::Values(BestCase{"FreshZero", -1, 0, false, 0}, BestCase{"Equal", 300, 300, true, 300},
                                           BestCase{"Greater", 200, 300, true, 300},
                                           BestCase{"Lower", 500, 300, true, 500},
                                           BestCase{"FreshPositive", -1, 100, true, 100}),
                         [](const auto& p) { return std::string(p.param.name); });

class JumblaInterstitial : public ::testing::TestWithParam<bool> {};

TEST_P(JumblaInterstitial, ShownBeforeTheEndPanelOnlyWhenLoaded) {
  auto ad = std::make_shared<TimedGame::testing::FakeAdRecord>();
  ad->ready = GetParam();
  ScrambleGame g(Idioms(1), {}, {}, false,
                 [ad](engine::Runtime&) { return std::make_unique<TimedGame::testing::FakeInterstitial>(ad); });
  g.WaitForDeal();
  EXPECT_EQ(ad->requests, 1);
  g.c().timeLeft = 0;
  g.app.RunFor(1.5f);
  EXPECT_EQ(ad->shown, 0);  // not before the panel's time
  g.app.RunFor(0.7f);
  EXPECT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_EQ(ad->shown, GetParam() ? 1 : 0);
  g.app.RunFor(3);
  EXPECT_EQ(ad->shown, GetParam() ? 1 : 0);  // at most one per game
}

INSTANTIATE_TEST_SUITE_P(Loaded, JumblaInterstitial, ::testing::Bool());

// The clock runs out while a solved entry dances: the game is over, and nothing of the solve
// follows, neither the next deal, nor a level-up, nor a victory.
struct TimeUpCase {
  const char* name;
  int entries;
  int wordsPerLevel;
};

class JumblaTimeUpDuringTheSolve : public ::testing::TestWithParam<TimeUpCase> {};

TEST_P(JumblaTimeUpDuringTheSolve, EndsInAGameOverOnly) {
  const TimeUpCase& c = GetParam();
  ScrambleGame g(Idioms(c.entries), [&](JumblaGameController& controller) { controller.wordsPerLevel = c.wordsPerLevel; });
  g.WaitForDeal();
  const engine::Text first = g.c().completeWord;
  g.Solve();
  ASSERT_EQ(g.c().score, 100.f) << "solved; its clip is playing";
  g.c().timeLeft = 0.1f;  // runs out well inside the solve's 0.6 s
  const int level = g.c().currentLevel;
  bool victoryShown = false;
  for (int frame = 0; frame < 240; ++frame) {
    g.app.Frame();
    victoryShown = victoryShown || g.Active("VictoryCanvas");
  }
  EXPECT_TRUE(g.c().isGameOver);
  EXPECT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_EQ(g.Label("GameOverCanvas/TextTitle"), "遊戲結束");
  EXPECT_FALSE(victoryShown) << "no victory after the time ran out";
  EXPECT_EQ(g.c().completeWord, first) << "no next entry is dealt behind the panel";
  EXPECT_EQ(g.c().wordsCount, 1);
  EXPECT_EQ(g.c().currentLevel, level) << "no level-up";
  EXPECT_EQ(g.c().score, 100.f);
}

INSTANTIATE_TEST_SUITE_P(Entries, JumblaTimeUpDuringTheSolve,
                         ::testing::Values(TimeUpCase{"TheLastEntry", 1, 5}, TimeUpCase{"AnotherEntryFollows", 3, 5},
                                           TimeUpCase{"TheLastOfItsLevel", 3, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(JumblaEnd, ConfirmRestartsAndMainMenuWithoutMenusStaysPut) {
  ScrambleGame g(Idioms(2));
  g.WaitForDeal();
  g.c().timeLeft = 0;
  g.app.RunFor(2.2f);
  ASSERT_TRUE(g.c().isGameOver);
  {
    engine::LogCapture log;
    g.app.Button("Cancel");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tebo_StartMenu"));
  }
  EXPECT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_EQ(g.app.runtime().activeSceneName(), testing::kTestScene);
  g.app.Button("Submit");
  g.app.Frame();
  EXPECT_FALSE(g.c().isGameOver);
  EXPECT_FALSE(g.Active("GameOverCanvas"));
  EXPECT_EQ(g.c().score, 0.f);
}

TEST(JumblaStartUp, AnEmptyListDealsNothingAndTheClockWaits) {
  ScrambleGame g(std::vector<Entry>{});
  g.app.RunFor(1);
  EXPECT_TRUE(g.Tiles().empty());
  EXPECT_FALSE(g.c().timeRunning);
  EXPECT_EQ(g.c().timeLeft, 10.f);
  EXPECT_EQ(g.Label("Canvas/SafeArea/TimerIcon/Text"), "10");
}

}  // namespace
}  // namespace Jumbla
