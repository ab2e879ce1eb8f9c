#include "games/pairo/pairo_game_controller.h"

#include "games/pairo/card_plate.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "games/pairo/pairo_pairs.h"
#include "games/pairo/pairo_test_support.h"

namespace Pairo {
namespace {
using testing::Lists;
using testing::MatchingGame;
using testing::NamedPicture;
using testing::NumberedPairs;

// --- Defaults ------------------------------------------------------------------------------

// A controller left at its construction defaults: once the game is over, "Submit" plays the
// scene again and "Cancel" goes to the start menu. (Its clock, levels and texts at their
// defaults are below: PairoClock, PairoLevels.)
TEST(PairoDefaults, AfterTheGameSubmitRestartsAndCancelGoesToTheStartMenu) {
  for (const char* button : {"Submit", "Cancel"}) {
    SCOPED_TRACE(button);
    MatchingGame g(4, {}, [](engine::testing::TestApp& app) {
      app.runtime().scenes().Register("Tebo_StartMenu", [](engine::Runtime&, engine::SceneObject& root) {
        root.AddChild("StartMenuStandIn");
      });
    });
    g.c().timeLeft = 0;
    g.app.RunFor(1.6f);
    ASSERT_TRUE(g.Active("GameOverCanvas"));
    g.app.Button(button);
    g.app.Frame();
    if (std::string(button) == "Submit") {
      EXPECT_EQ(g.app.runtime().activeSceneName(), testing::kTestScene);
      EXPECT_FALSE(g.c().isGameOver);
      EXPECT_FALSE(g.Active("GameOverCanvas"));
    } else {
      EXPECT_EQ(g.app.runtime().activeSceneName(), "Tebo_StartMenu");
      EXPECT_NE(g.app.Find("StartMenuStandIn"), nullptr);
    }
  }
}

// --- Levels --------------------------------------------------------------------------------

struct LevelCase {
  const char* name;
  int pairs;
  // pairsCount, pairsIncrease, pairsMaximum; none: the construction default
  std::optional<int> count, increase, maximum;
  std::vector<int> levels;  // pairs laid out level by level until the list is used up
};

class PairoLevels : public ::testing::TestWithParam<LevelCase> {};

// Each level lays out min(pairsCount, pairs left) pairs, and the count grows by pairsIncrease
// up to pairsMaximum; once the list is used up the game ends in victory a second after the
// level-up wait.
TEST_P(PairoLevels, GrowUntilTheListIsUsedUpThenWin) {
  const LevelCase& lc = GetParam();
  MatchingGame g(lc.pairs, [&](PairoGameController& c) {
    c.time = 1000;
    if (lc.count) c.pairsCount = *lc.count;
    if (lc.increase) c.pairsIncrease = *lc.increase;
    if (lc.maximum) c.pairsMaximum = *lc.maximum;
  });
  std::vector<int> seen;
  for (int level = 1; level <= static_cast<int>(lc.levels.size()); ++level) {
    ASSERT_EQ(g.c().currentLevel, level);
    EXPECT_EQ(g.Label("Canvas/SafeArea/LevelText"), "Level " + std::to_string(level));
    seen.push_back(g.LevelPairs());
    EXPECT_EQ(g.c().pairsLeft, g.LevelPairs());
    EXPECT_EQ(g.c().pairsArray.size(), 2u * static_cast<size_t>(g.c().pairsCount));
    g.MatchLevel();
    EXPECT_EQ(g.c().pairsLeft, 0);
    g.app.RunFor(0.55f);
  }
  EXPECT_EQ(seen, lc.levels);
  EXPECT_EQ(g.c().currentPair, lc.pairs);
  EXPECT_EQ(g.c().score, 70.f * lc.pairs);
  EXPECT_TRUE(g.c().isGameOver);
  EXPECT_TRUE(g.Cards().empty());  // finished levels stay hidden in their columns
  g.app.RunFor(0.9f);
  EXPECT_FALSE(g.Active("VictoryCanvas"));
  g.app.RunFor(0.15f);
  ASSERT_TRUE(g.Active("VictoryCanvas"));
  EXPECT_EQ(g.Label("VictoryCanvas/TextTitle"), "恭喜過關");
  EXPECT_EQ(g.Label("VictoryCanvas/ScoreTexts/TextScore"), "分數 " + std::to_string(70 * lc.pairs));
  EXPECT_FALSE(g.Active("GameOverCanvas"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairoLevels,
    ::testing::Values(LevelCase{"DefaultsWithTwentyPairs", 20, {}, {}, {}, {4, 6, 8, 2}},
                      LevelCase{"DefaultsWithTwentySixPairs", 26, {}, {}, {}, {4, 6, 8, 8}},
                      LevelCase{"LargerFirstLevel", 26, 6, 2, 8, {6, 8, 8, 4}},
                      LevelCase{"FullFromTheStart", 26, 8, 0, 8, {8, 8, 8, 2}},
                      LevelCase{"ListShorterThanTheFirstLevel", 3, 4, 2, 8, {3}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PairoLevels, TheLevelUpAddsNoTimeAndWaitsHalfASecond) {
  MatchingGame g(10, [](PairoGameController& c) { c.time = 100; });
  g.MatchLevel();
  const float before = g.c().timeLeft;
  g.app.RunFor(0.45f);
  EXPECT_EQ(g.c().currentLevel, 1);
  g.app.RunFor(0.1f);
  EXPECT_EQ(g.c().currentLevel, 2);
  EXPECT_EQ(g.c().pairsCount, 6);
  EXPECT_LT(g.c().timeLeft, before);
}

TEST(PairoLevels, TextCardsGoToTheirColumnsWithTheFirstTextAsKey) {
  MatchingGame g(4);
  ASSERT_EQ(g.Cards().size(), 8u);
  for (int k = 1; k <= 4; ++k) {
    engine::SceneObject* first = g.Card("甲" + std::to_string(k));
    engine::SceneObject* second = g.Card("乙" + std::to_string(k));
    ASSERT_TRUE(first && second) << k;
    EXPECT_EQ(first->parent(), g.c().firstGroup.get());
    EXPECT_EQ(second->parent(), g.c().secondGroup.get());
    for (auto* card : {first, second}) {
      EXPECT_EQ(card->FindChild("Text2")->GetComponent<engine::Label>()->TextUtf8(), "甲" + std::to_string(k));
      EXPECT_FALSE(card->GetComponent<engine::Image>()->enabled());
      EXPECT_EQ(card->name(), "Card(Clone)");
    }
  }
  EXPECT_FALSE(g.c().defaultButton->object().activeSelf());
}

// --- Picks ---------------------------------------------------------------------------------

TEST(PairoPicks, AMatchScoresAndLeavesBothCardsDead) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 100; });
  engine::SceneObject* first = g.Card("甲2");
  engine::SceneObject* second = g.Card("乙2");
  ASSERT_TRUE(g.Pick("甲2"));
  EXPECT_EQ(MatchingGame::ClipOf(first), "PairSelect");
  EXPECT_FALSE(g.c().firstOfPair);
  EXPECT_EQ(g.c().firstObject.get(), first);
  ASSERT_TRUE(g.Pick("乙2"));
  EXPECT_EQ(g.c().score, 70.f);
  EXPECT_EQ(g.c().pairsLeft, 3);
  EXPECT_TRUE(g.c().firstOfPair);
  EXPECT_EQ(MatchingGame::ClipOf(first), "PairCorrect");
  EXPECT_EQ(MatchingGame::ClipOf(second), "PairCorrect");
  EXPECT_EQ(first->GetComponent<engine::Button>()->onClick.ListenerCount(), 0u);
  EXPECT_EQ(second->GetComponent<engine::Button>()->onClick.ListenerCount(), 0u);
  g.app.RunFor(0.5f);
  EXPECT_EQ(g.Label("Canvas/SafeArea/ScoreText"), "70");
  EXPECT_LT(engine::GroupFader::AlphaOf(*first), 0.5f);  // matched cards keep their place, dimmed
  // A dead card takes no pick.
  ASSERT_TRUE(g.Pick("甲2"));
  EXPECT_TRUE(g.c().firstOfPair);
  EXPECT_EQ(MatchingGame::ClipOf(first), "PairCorrect");
}

TEST(PairoPicks, AWrongPairCostsThreeSecondsAndNoScore) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 100; });
  ASSERT_TRUE(g.Pick("甲1"));
  const float before = g.c().timeLeft;
  const float frame = g.app.runtime().deltaTime();
  ASSERT_TRUE(g.Pick("乙3"));
  // Two frames of the tap pass on the clock besides the penalty.
  EXPECT_NEAR(before - g.c().timeLeft, 3.f + 2 * frame, 1e-3f);
  EXPECT_EQ(g.c().score, 0.f);
  EXPECT_TRUE(g.c().firstOfPair);
  EXPECT_EQ(MatchingGame::ClipOf(g.Card("甲1")), "PairWrong");
  EXPECT_EQ(MatchingGame::ClipOf(g.Card("乙3")), "PairWrong");
  EXPECT_EQ(g.c().pairsLeft, 4);
  // Both cards still play.
  ASSERT_TRUE(g.Pick("甲1"));
  ASSERT_TRUE(g.Pick("乙1"));
  EXPECT_EQ(g.c().score, 70.f);
}

TEST(PairoPicks, TwoFirstColumnCardsNeverMatchUnlessTheyShareTheirFirstText) {
  MatchingGame g(Lists{{{u"同", u"甲"}, {u"同", u"乙"}, {u"丙", u"丁"}}, {}}, [](PairoGameController& c) { c.time = 100; });
  std::vector<engine::SceneObject*> sames;
  for (auto* card : g.Cards())
    if (MatchingGame::Face(card) == "同") sames.push_back(card);
  ASSERT_EQ(sames.size(), 2u);
  g.c().SelectObject(g.Card("丙"));
  g.c().SelectObject(sames[0]);
  EXPECT_EQ(g.c().score, 0.f);
  EXPECT_LT(g.c().timeLeft, 98.f);
  g.c().SelectObject(sames[0]);
  g.c().SelectObject(sames[1]);  // same key: a match
  EXPECT_EQ(g.c().score, 70.f);
}

TEST(PairoPicks, PressingTheFirstCardAgainEndsThePickAtNoCost) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 100; });
  engine::SceneObject* card = g.Card("乙4");
  ASSERT_TRUE(g.Pick("乙4"));
  const float before = g.c().timeLeft;
  const float frame = g.app.runtime().deltaTime();
  ASSERT_TRUE(g.Pick("乙4"));
  EXPECT_EQ(MatchingGame::ClipOf(card), "PairIdle");
  EXPECT_TRUE(g.c().firstOfPair);
  EXPECT_NEAR(before - g.c().timeLeft, 2 * frame, 1e-4f);
  EXPECT_EQ(g.c().score, 0.f);
  // The next press is a first pick again.
  ASSERT_TRUE(g.Pick("甲1"));
  EXPECT_EQ(MatchingGame::ClipOf(g.Card("甲1")), "PairSelect");
  EXPECT_FALSE(g.c().firstOfPair);
}

TEST(PairoPicks, PicksPlayTheirSounds) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 100; });
  auto& audio = g.app.audio();
  struct Step {
    const char* face;
    const char* sound;
  };
  for (const Step& s : {Step{"甲1", "select"}, Step{"乙2", "wrong"}, Step{"甲1", "select"}, Step{"乙1", "correct"}}) {
    ASSERT_TRUE(g.Pick(s.face));
    EXPECT_EQ(audio.lastClip, s.sound) << s.face;
  }
}

// A wrong pair shows what it cost: both cards flash red for a moment and "−3" floats up beside
// the clock, then both go.
TEST(PairoPicks, AWrongPairFlashesRedAndShowsItsPenalty) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 100; });
  auto plateColour = [&](const char* face) { return g.Card(face)->GetComponent<CardPlate>()->color; };
  const engine::Color plain = plateColour("甲1");
  ASSERT_NE(plain, g.c().wrongFlashColor);
  engine::SceneObject* penalty = g.c().penaltyText.get();
  ASSERT_TRUE(penalty);
  EXPECT_FALSE(penalty->ActiveInHierarchy()) << "hidden until a wrong pair";

  ASSERT_TRUE(g.Pick("甲1"));
  ASSERT_TRUE(g.Pick("乙2"));
  g.app.Frame();
  EXPECT_EQ(plateColour("甲1"), g.c().wrongFlashColor);
  EXPECT_EQ(plateColour("乙2"), g.c().wrongFlashColor);
  EXPECT_EQ(plateColour("甲2"), plain) << "only the pair flashes";
  ASSERT_TRUE(penalty->ActiveInHierarchy());
  EXPECT_EQ(penalty->GetComponent<engine::Label>()->TextUtf8(), "−3");

  g.app.RunFor(0.5f);
  EXPECT_EQ(plateColour("甲1"), plain);
  EXPECT_EQ(plateColour("乙2"), plain);
  g.app.RunFor(0.6f);
  EXPECT_FALSE(penalty->ActiveInHierarchy());
}

// The arrow keys move among the cards and never carry the focus out to the back button, where
// Return would leave the game (Escape pauses it).
TEST(PairoPicks, ArrowsKeepTheFocusAmongTheCards) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 100; });
  ASSERT_TRUE(g.c().eventSystem);
  for (engine::Key key : {engine::Key::Left, engine::Key::Down, engine::Key::Right, engine::Key::Up, engine::Key::Left,
                          engine::Key::Down}) {
    for (int i = 0; i < 6; ++i) {
      g.app.Key(key);
      const engine::Component* selected = g.c().eventSystem->selected();
      ASSERT_TRUE(selected);
      EXPECT_EQ(selected->object().name(), "Card(Clone)") << "after key " << static_cast<int>(key);
    }
  }
  const std::string scene = g.app.runtime().activeSceneName();
  g.app.Key(engine::Key::Return);
  g.app.RunFor(1);
  EXPECT_EQ(g.app.runtime().activeSceneName(), scene);
}

TEST(PairoPicks, NoPickCountsOnceTheGameIsOver) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 1; });
  g.app.RunFor(1.1f);
  ASSERT_TRUE(g.c().isGameOver);
  const float left = g.c().timeLeft;
  g.c().SelectObject(g.Card("甲1"));
  g.c().SelectObject(g.Card("乙1"));
  g.c().SelectObject(g.Card("甲2"));
  g.c().SelectObject(g.Card("乙3"));
  EXPECT_EQ(g.c().score, 0.f);
  EXPECT_EQ(g.c().timeLeft, left);
}

// --- Picture and text ----------------------------------------------------------------------

TEST(PairoPictures, APictureMatchesTheCardShowingItsNameInEitherOrder) {
  MatchingGame g(Lists{{}, {NamedPicture("一箭雙鵰"), NamedPicture("雪中送炭"), NamedPicture("如魚得水")}},
                 [](PairoGameController& c) { c.time = 100; });
  EXPECT_EQ(g.c().pairsType, "ImageText");
  ASSERT_EQ(g.Cards().size(), 6u);
  engine::SceneObject* picture = g.Card("picture:雪中送炭");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->parent(), g.c().firstGroup.get());
  EXPECT_FALSE(picture->FindChild("Text")->GetComponent<engine::Label>()->enabled());
  EXPECT_EQ(picture->FindChild("Text2")->GetComponent<engine::Label>()->TextUtf8(), "Text1");
  engine::SceneObject* name = g.Card("雪中送炭");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->parent(), g.c().secondGroup.get());
  EXPECT_EQ(name->FindChild("Text2")->GetComponent<engine::Label>()->TextUtf8(), "Text2");

  ASSERT_TRUE(g.Pick("雪中送炭"));  // the text first, then its picture
  ASSERT_TRUE(g.Pick("picture:雪中送炭"));
  EXPECT_EQ(g.c().score, 70.f);
  ASSERT_TRUE(g.Pick("picture:如魚得水"));
  ASSERT_TRUE(g.Pick("一箭雙鵰"));
  EXPECT_EQ(g.c().score, 70.f);
  ASSERT_TRUE(g.Pick("picture:一箭雙鵰"));
  ASSERT_TRUE(g.Pick("picture:如魚得水"));  // two pictures never match
  EXPECT_EQ(g.c().score, 70.f);
  ASSERT_TRUE(g.Pick("picture:如魚得水"));
  ASSERT_TRUE(g.Pick("如魚得水"));
  EXPECT_EQ(g.c().score, 140.f);
}

TEST(PairoPictures, TheTextMustEqualThePictureNameExactly) {
  MatchingGame g(Lists{{}, {NamedPicture("一箭雙鵰")}}, [](PairoGameController& c) { c.time = 100; });
  engine::SceneObject* text = g.Card("一箭雙鵰");
  ASSERT_TRUE(text);
  text->FindChild("Text")->GetComponent<engine::Label>()->SetText("一箭雙雕");
  g.c().SelectObject(g.Card("picture:一箭雙鵰"));
  g.c().SelectObject(text);
  EXPECT_EQ(g.c().score, 0.f);
}

TEST(PairoPictures, TheLastPictureLevelCardStaysSelected) {
  MatchingGame g(Lists{{}, {NamedPicture("甲"), NamedPicture("乙")}});
  ASSERT_EQ(g.c().pairsArray.size(), 8u);
  auto* selected = g.app.runtime().uiEvents().selected();
  ASSERT_TRUE(selected);
  EXPECT_EQ(&selected->object(), g.c().pairsArray[3].get());
  EXPECT_FALSE(g.c().pairsArray[4]);  // slots past the list stay empty
}

// A scene with both lists plays the pictures, and wins when the pictures are used up
// although text pairs are left.
TEST(PairoPictures, ASceneWithBothListsPlaysThePicturesToVictory) {
  MatchingGame g(Lists{NumberedPairs(6), {NamedPicture("甲"), NamedPicture("乙")}},
                 [](PairoGameController& c) { c.time = 100; });
  EXPECT_EQ(g.c().pairsType, "ImageText");
  ASSERT_EQ(g.LevelPairs(), 2);
  g.MatchLevel();
  EXPECT_EQ(g.c().score, 140.f);
  g.app.RunFor(1.6f);
  EXPECT_TRUE(g.Active("VictoryCanvas"));
  EXPECT_EQ(g.c().currentLevel, 1);
}

// --- Clock and end -------------------------------------------------------------------------

TEST(PairoClock, RunsFromTheFirstFrameWithoutAnyPick) {
  MatchingGame g(4);
  EXPECT_LT(g.c().timeLeft, 10.f);
  g.app.RunFor(5);
  EXPECT_NEAR(g.c().timeLeft, 5.f - 1.f / 60, 0.02f);
  EXPECT_EQ(g.Label("Canvas/SafeArea/TimerIcon/Text"), "5");
  g.app.RunFor(5.1f);
  EXPECT_TRUE(g.c().isGameOver);  // the default 10 seconds are the whole game
}

TEST(PairoClock, ThreeWrongPairsWithEightSecondsLeftEndTheGameOneAndAHalfSecondsLater) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 8.2f; });
  for (int i = 0; i < 3; ++i) {
    g.c().SelectObject(g.Card("甲1"));
    g.c().SelectObject(g.Card("乙2"));
  }
  EXPECT_LT(g.c().timeLeft, 0.f);
  EXPECT_FALSE(g.c().isGameOver);
  g.app.Frame();  // the clock notices the time-up
  EXPECT_TRUE(g.c().isGameOver);
  EXPECT_EQ(g.app.audio().lastClip, "time_up");
  EXPECT_EQ(g.c().timerIcon->GetComponent<engine::ClipPlayer>()->currentClip(), "TimerShake");
  g.app.RunFor(1.45f);
  EXPECT_FALSE(g.Active("GameOverCanvas"));
  g.app.RunFor(0.1f);
  ASSERT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_EQ(g.Label("GameOverCanvas/TextTitle"), "遊戲結束");
  EXPECT_EQ(g.Label("GameOverCanvas/ScoreTexts/TextScore"), "分數 0");
  EXPECT_EQ(g.Label("GameOverCanvas/ScoreTexts/TextHighScore"), "最高得分 0");
}

// The clock may run out while the last level's matched cards are on show: the game is over,
// and no victory follows.
TEST(PairoClock, ATimeUpDuringTheLevelUpWaitIsAGameOverOnly) {
  MatchingGame g(2, [](PairoGameController& c) { c.time = 100; });
  g.MatchLevel();
  g.c().timeLeft = 0.1f;
  g.app.RunFor(3);
  EXPECT_TRUE(g.Active("GameOverCanvas"));
  EXPECT_FALSE(g.Active("VictoryCanvas"));
  EXPECT_FLOAT_EQ(g.app.runtime().settings().GetFloat("Tebo_GameTestHighScore", 0), 140.f);
}

TEST(PairoClock, TheBestScoreIsStoredOnlyWhenBeaten) {
  for (float stored : {0.f, 140.f, 200.f}) {
    SCOPED_TRACE(stored);
    MatchingGame g(2, [](PairoGameController& c) { c.time = 100; },
                   [&](engine::testing::TestApp& app) {
                     if (stored > 0) app.runtime().settings().SetFloat("Tebo_GameTestHighScore", stored);
                   });
    EXPECT_EQ(g.c().highScore, stored);
    g.MatchLevel();
    g.app.RunFor(1.6f);
    ASSERT_TRUE(g.Active("VictoryCanvas"));
    const float best = std::max(stored, 140.f);
    EXPECT_EQ(g.app.runtime().settings().GetFloat("Tebo_GameTestHighScore", 0), best);
    EXPECT_EQ(g.Label("VictoryCanvas/ScoreTexts/TextHighScore"), "最高得分 " + engine::FormatFloat(best));
  }
}

TEST(PairoClock, PauseFreezesTheClockAndTheCards) {
  MatchingGame g(4, [](PairoGameController& c) { c.time = 100; });
  g.app.Button("Cancel");
  ASSERT_TRUE(g.Active("PauseCanvas"));
  const float left = g.c().timeLeft;
  g.app.RunFor(2);
  EXPECT_EQ(g.c().timeLeft, left);
  g.c().SelectObject(g.Card("甲1"));
  EXPECT_TRUE(g.c().firstOfPair);
  ASSERT_TRUE(g.app.Tap("PauseCanvas/ButtonResume"));
  EXPECT_FALSE(g.Active("PauseCanvas"));
  g.app.RunFor(1);
  EXPECT_LT(g.c().timeLeft, left);
}

// --- Cursor --------------------------------------------------------------------------------

TEST(PairoCursor, HiddenForGoodOnAHandheldDevice) {
  MatchingGame g(4, {}, [](engine::testing::TestApp& app) { app.input().deviceType = engine::DeviceType::Handheld; });
  EXPECT_FALSE(g.c().cursor);
  EXPECT_FALSE(g.Active("Canvas/Cursor"));
  g.app.input().SetAxis("Horizontal", 1);
  g.app.Frames(3);
  EXPECT_FALSE(g.Active("Canvas/Cursor"));
}

TEST(PairoCursor, OnADesktopItShowsWithNavigationAndFollowsTheSelection) {
  MatchingGame g(4);
  ASSERT_TRUE(g.c().cursor);
  EXPECT_FALSE(g.Active("Canvas/Cursor"));
  engine::SceneObject* card = g.Card("乙3");
  g.app.runtime().uiEvents().SetSelected(card->GetComponent<engine::Button>());
  g.app.input().SetAxis("Horizontal", 1);
  g.app.Frame();
  g.app.input().SetAxis("Horizontal", 0);
  g.app.runtime().uiEvents().SetSelected(card->GetComponent<engine::Button>());
  g.app.Frame();
  ASSERT_TRUE(g.Active("Canvas/Cursor"));
  const engine::Vec2 at = g.c().cursor->LocalToWorldPoint({0, 0});
  const engine::Vec2 want = card->rect().LocalToWorldPoint({0, 0});
  EXPECT_NEAR(at.x, want.x, 0.5f);
  EXPECT_NEAR(at.y, want.y, 0.5f);
}

// --- Lists and shuffles --------------------------------------------------------------------

TEST(PairoLists, TheListComponentsHandOverTheirOwnArrays) {
  engine::testing::TestApp app;
  engine::SceneObject& o = app.runtime().CreateObject("GameController");
  auto& controller = o.AddComponent<PairoGameController>();
  auto& texts = o.AddComponent<PairoPairsTextText>();
  auto& pictures = o.AddComponent<PairoPairsImageText>();
  texts.pairsTextText->push_back({u"甲", u"乙"});
  pictures.pairs->push_back(NamedPicture("甲"));
  app.Frame();
  EXPECT_EQ(controller.pairsTextText, texts.pairsTextText);
  EXPECT_EQ(controller.pairs, pictures.pairs);
  // Without a controller on their own object they hand nothing over, not even to the controller
  // of another object, and say nothing.
  engine::LogCapture log;
  engine::SceneObject& lone = app.runtime().CreateObject("Lone");
  auto& loneTexts = lone.AddComponent<PairoPairsTextText>();
  auto& lonePictures = lone.AddComponent<PairoPairsImageText>();
  app.Frame();
  EXPECT_NE(loneTexts.pairsTextText, texts.pairsTextText);
  EXPECT_EQ(controller.pairsTextText, texts.pairsTextText);
  EXPECT_EQ(controller.pairs, pictures.pairs);
  EXPECT_NE(lonePictures.pairs, controller.pairs);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST(PairoLists, ShufflesAreAForwardFisherYatesPassInPlace) {
  PairoGameController c;
  std::vector<std::pair<int, int>> draws;
  c.randomIndexOverride = [&](int from, int to) {
    draws.emplace_back(from, to);
    return to - 1;  // always the last slot
  };
  auto list = Types::MakeTextPairList(NumberedPairs(4));
  auto same = c.ShuffleTextTextPairs(list);
  EXPECT_EQ(same, list);
  // i = 0, 1, 2 each swap with the last slot (the last i has one choice and draws nothing).
  std::vector<std::string> order;
  for (auto& p : *list) order.push_back(engine::ToUtf8(p.firstText));
  EXPECT_EQ(order, (std::vector<std::string>{"甲4", "甲1", "甲2", "甲3"}));
  EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}}));

  auto pictures = Types::MakePictureList({NamedPicture("a"), NamedPicture("b")});
  EXPECT_EQ(c.ShuffleSpritePairs(pictures), pictures);
  EXPECT_EQ((*pictures)[0]->name(), "b");
}

// The display mix: for m from n - 1 down to 1 (n slots), one draw in [0, m) picks a card for the
// front of its column, a second one a card for the back; m = 1 leaves one choice and draws
// nothing from the generator.
TEST(PairoDisplayMix, DrawsTwiceFromEachRangeAndMovesTheDrawnCards) {
  std::vector<std::pair<int, int>> ranges;
  MatchingGame four(4, [&](PairoGameController& c) {
    c.randomIndexOverride = [&](int from, int to) {
      ranges.emplace_back(from, to);
      return from;
    };
  });
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 7}, {0, 7}, {0, 6}, {0, 6}, {0, 5}, {0, 5}, {0, 4}, {0, 4},
                                                       {0, 3}, {0, 3}, {0, 2}, {0, 2}}));

  // A level of two pairs: slots 甲1, 乙1, 甲2, 乙2. m = 3 draws 2 (甲2 to the front) and 1 (乙1 to the
  // back); m = 2 draws 1 (乙1 to the front) and 0 (甲1 to the back); m = 1 takes slot 0 twice
  // (甲1 to the front, then to the back).
  std::vector<int> draws{2, 1, 1, 0};
  size_t next = 0;
  MatchingGame two(2, [&](PairoGameController& c) {
    c.pairsCount = 2;  // four slots, none of them empty
    c.randomIndexOverride = [&](int, int) { return draws.at(next++); };
  });
  EXPECT_EQ(next, draws.size());
  auto column = [&](engine::SceneObject* group) {
    std::vector<std::string> faces;
    for (auto& child : group->children())
      if (child->activeSelf()) faces.push_back(MatchingGame::Face(child.get()));
    return faces;
  };
  EXPECT_EQ(column(two.c().firstGroup.get()), (std::vector<std::string>{"甲2", "甲1"}));
  EXPECT_EQ(column(two.c().secondGroup.get()), (std::vector<std::string>{"乙1", "乙2"}));
}

TEST(PairoLists, ARandomisedSceneStillHoldsEveryPairOnce) {
  MatchingGame g(4, [](PairoGameController& c) {
    c.randomizePairs = true;
    c.time = 100;
  });
  std::vector<std::string> faces;
  for (auto* card : g.Cards()) faces.push_back(MatchingGame::Face(card));
  std::sort(faces.begin(), faces.end());
  EXPECT_EQ(faces, (std::vector<std::string>{"乙1", "乙2", "乙3", "乙4", "甲1", "甲2", "甲3", "甲4"}));
  g.MatchLevel();
  EXPECT_EQ(g.c().score, 280.f);
}

// The test scenes deal the same way on every run: the fixture's seed reaches the controller's
// own generator (the controller seeds it from the runtime when it is created).
TEST(PairoFixture, DealsTheSameWayOnEveryRun) {
  auto deal = [] {
    MatchingGame g(8, [](PairoGameController& c) { c.pairsCount = 8; });
    std::vector<std::string> faces;
    for (auto* card : g.Cards()) faces.push_back(MatchingGame::Face(card));
    return faces;
  };
  const std::vector<std::string> first = deal();
  for (int run = 0; run < 3; ++run) EXPECT_EQ(deal(), first) << "run " << run + 2;
}

TEST(PairoLists, AnEmptySceneLaysOutNothingAndSaysSo) {
  engine::LogCapture log;
  MatchingGame g(Lists{});
  EXPECT_TRUE(g.c().pairsType.empty());
  EXPECT_TRUE(g.Cards().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PairoGameController] The scene has no pairs to play"));
}

TEST(PairoLists, AZeroPairCountStillLaysOutOnePair) {
  engine::LogCapture log;
  MatchingGame g(3, [](PairoGameController& c) { c.pairsCount = 0; });
  EXPECT_EQ(g.LevelPairs(), 1);
  EXPECT_EQ(g.c().pairsArray.size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "pairsCount is 0"));
}

}  // namespace
}  // namespace Pairo
