// The scene "tilefind" played as a player would: small packs of Latin letters under testdata/,
// boards read from the tree (or put in place as a saved board), traces made by pressing on a
// tile and dragging to another.
#include "games/tilefind/scene/tilefind_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/settings_store.h"
#include "engine/testing/temp_data_dir.h"
#include "engine/testing/test_app.h"
#include "engine/ui/group_fader.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/save/save_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/game/selectable_words.h"
#include "games/tilefind/grid/grid_handler.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/wordlist/word_list_handler.h"
#include "engine/ui/label.h"

namespace Tavolin::Tilefind {
namespace {

using engine::Vec2;
using Cell = std::array<int32_t, 2>;

// Rows given top row first, as the board is seen; '_' is an empty cell.
BoardData Board(std::vector<std::u16string> topDown) {
  // Row 0 of BoardData is the bottom row, so the rows are stored in reverse. Board({u"AB_",
  // u"ABC"}) gives board[0] = A, B, C and board[1] = A, B, 0. The width comes from the first
  // string, so all rows need the same length.
  BoardData b;
  b.rows = static_cast<int32_t>(topDown.size());
  b.cols = b.rows ? static_cast<int32_t>(topDown[0].size()) : 0;
  for (auto it = topDown.rbegin(); it != topDown.rend(); ++it) {
    std::vector<char16_t> row;
    for (char16_t c : *it) row.push_back(c == u'_' ? 0 : c);
    b.board.push_back(row);
  }
  return b;
}

// Frames (with a short sleep each, so worker threads get to run) until `done`, at most 20 s.
template <typename Done>
void WaitFor(engine::testing::TestApp& app, Done done) {
  // Uses the steady clock, so a change of the system time cannot shorten or stretch the wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The condition is asked before the first frame, so nothing runs if it already holds. A timeout
  // returns without a word; the assertions after the call have to notice it.
  while (!done() && std::chrono::steady_clock::now() < until) {
    app.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Each test gets its own data folder and a scene already in play on the first level. Cells are
// given as {row, column} with row 0 at the bottom. The accessors look their component up on each
// call, so they stay valid after Open or a scene reload, but they need the scene to be loaded.
class TilefindScene : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  // A fresh program on the same data folder (a restart keeps the saves).
  void Open() {
    // The old program goes first, so that two of them never work on the same data folder.
    app.reset();
    engine::HeadlessOptions o;
    o.dataDir = dir.path();
    app = std::make_unique<engine::testing::TestApp>(o);
    // A fixed seed makes the random choices repeatable from run to run.
    runtime().SetRandomSeed(7);
    auto& ads = MobileAdsSettings::Of(runtime());
    // Ads and consent are settled before the scene loads, so that neither puts something over the
    // board that a tap would hit instead.
    ads.adsEnabled = false;
    ads.consentSetting = ConsentSetting::NotRequired;
    TilefindSceneOptions options;
    options.contentRoot = std::filesystem::path(IDIOM_TEST_DATA_DIR) / "testdata";
    RegisterTilefindScene(runtime(), options);
    // A failed load returns from Open at once, before the code below looks for pieces that are not
    // there.
    ASSERT_TRUE(runtime().LoadSceneNow(kSceneName));
    // The scene opens on its main screen: play goes on from the last completed level.
    app->Frame();
    // A path that does not exist counts as inactive, so the tap happens only when the button can
    // be seen.
    if (app->ActiveInHierarchy(kPlayButton).value_or(false)) app->Tap(kPlayButton);
    Settle();
  }
  static constexpr const char* kPlayButton = "Canvas/MainScreen/SafeArea/PlayButton";

  engine::Runtime& runtime() { return app->runtime(); }
  GameController& controller() { return *runtime().FindComponent<GameController>(); }
  GameManager& manager() { return *runtime().FindComponent<GameManager>(); }
  GridHandler& grid() { return *runtime().FindComponent<GridHandler>(); }
  // Reads the record of the level now set up, so it names another one after StartLevel or
  // SetupGame.
  LevelSaveData& record() { return *controller().ActiveLevelSaveData(); }

  // Frames until no board is being made and no tile moves (boards are made on a worker thread, so
  // the wait is bounded by the wall clock, not by a count of frames).
  void Settle() {
    WaitFor(*app, [this] {
      return !controller().BoardRequestPending() && grid().numTilesMoving() == 0;
    });
    // The extra time lets fades and flights end as well. It is longer than the 0.25 s tile move
    // and the 0.3 s board fade set in the scene.
    app->RunFor(0.6f);
  }

  // Puts `board` in place as the level's saved board and sets the level up again.
  void UseBoard(const BoardData& board) {
    // The board goes in through the saved record, so SetupGame takes it as if it had been loaded.
    // It must fit the level's words: one that does not is discarded and made anew, which the last
    // assertion here would catch.
    record().boardData = board;
    controller().SetupGame(controller().ActiveLevelData(), controller().ActiveLevelSaveData());
    Settle();
    ASSERT_EQ(*record().boardData, board);
  }

  Vec2 TileCentre(Cell cell) {
    const GridCell& c = grid().grid()[static_cast<size_t>(cell[0])][static_cast<size_t>(cell[1])];
    // Marks the test as failed but lets it go on; the return below avoids following a null tile.
    // The indexes themselves are not checked and must lie on the board.
    EXPECT_TRUE(c.letterTile) << "no tile at " << cell[0] << "," << cell[1];
    if (!c.letterTile) return {};
    return c.letterTile->object().rect().ScreenRect().center();
  }

  // Presses on the first cell, drags through the others and lets go on the last.
  void Trace(std::vector<Cell> cells) {
    auto& input = app->input();
    // The press gets a frame of its own before the drag begins. The loop then visits the first
    // cell again, which changes nothing and lets a single cell work as a tap.
    engine::testing::PointerAt(input, TileCentre(cells.front()), true);
    app->Frame();
    for (const Cell& c : cells) {
      // A trace may name just its two ends: {0, 0} to {0, 2} picks up the tile between them as
      // well. Positions are read again at each step.
      engine::testing::PointerAt(input, TileCentre(c), true);
      app->Frame();
    }
    // The word is judged on release, so the frame after it is the one in which the record changes.
    engine::testing::PointerAt(input, TileCentre(cells.back()), false);
    app->Frame();
  }

  // Traces the words that lie straight, first to last, until the level is complete.
  void SolveLevel() {
    // One word goes per round. The bound of 20 stops a level that makes no progress, and the last
    // assertion then reports it.
    for (int guard = 0; guard < 20 && !controller().ActiveLevelComplete(); ++guard) {
      // Copied rather than referenced, since the trace below changes the controller's list while
      // `w` is still in use.
      const auto words = controller().SelectableWords();
      ASSERT_FALSE(words.empty());
      const SelectableWord& w = words.front();
      Trace({CellOfLetter(w, 0), CellOfLetter(w, static_cast<int32_t>(w.word.size()) - 1)});
      Settle();
    }
    ASSERT_TRUE(controller().ActiveLevelComplete());
  }

  // Looks at the sounds playing now, not at a history, so ask right after the trace and before
  // time is run on.
  bool Played(const std::string& id) {
    SoundManager* s = runtime().FindComponent<SoundManager>();
    if (!s) return false;
    const auto& p = s->playingSounds();
    return std::any_of(p.begin(), p.end(), [&](const PlayingSound& x) { return x.soundInfo.id == id; });
  }

  // The folder is declared before the program and is therefore destroyed after it, so the program
  // can still write while it shuts down.
  engine::testing::TempDataDir dir;
  std::unique_ptr<engine::testing::TestApp> app;
  engine::LogCapture log;
};

// XYZ along the bottom, AB above it, CD on top: all three lie straight.
const BoardData kThreeRows = Board({u"CD_", u"AB_", u"XYZ"});

TEST_F(TilefindScene, StartsTheFirstLevelWithItsNumberHintAndABoard) {
  EXPECT_EQ(app->LabelText("Canvas/GameScreen/SafeArea/TopBar/LevelNumber/Text"), "關卡 1");
  EXPECT_EQ(app->LabelText("Canvas/GameScreen/SafeArea/LevelHint"), "提示: One");
  ASSERT_TRUE(record().boardData);
  std::string why;
  // The board is random, so it is checked against the level's three words rather than against a
  // fixed layout; `why` carries the reason into the failure message.
  EXPECT_TRUE(BoardFitsWords(*record().boardData, {u"XYZ", u"AB", u"CD"}, &why)) << why;
  EXPECT_EQ(grid().numTilesMoving(), 0);
}

TEST_F(TilefindScene, TracingALevelWordFindsItAndRemovesItsTiles) {
  UseBoard(kThreeRows);
  // A and B fill row 1 of kThreeRows. Once they go, C and D drop from row 2 to row 1, and row 2 is
  // left empty.
  Trace({{1, 0}, {1, 1}});
  EXPECT_TRUE(record().foundLevelWords.count(u"AB"));
  EXPECT_TRUE(Played("word_correct"));
  Settle();
  // CD fell onto the bottom row's letters.
  EXPECT_EQ(*record().boardData, Board({u"___", u"CD_", u"XYZ"}));
  // The list is made again after the fall: CD is now reported in row 1, where AB was.
  EXPECT_TRUE(log.Contains("Selectable words:\nXYZ row:0 col0 isVert:False isRev:False\nCD row:1 col0"));
}

// The labels flying under "animation_container" that are switched on.
std::vector<engine::SceneObject*> Flying(engine::Runtime& rt) {
  std::vector<engine::SceneObject*> out;
  engine::SceneObject* layer = rt.Find("Canvas/GameScreen/SafeArea/BoardContainer/animation_container");
  // Without the layer there is nothing in flight, so an empty list is the right answer.
  if (!layer) return out;
  for (auto& c : layer->children())
    if (c->activeSelf()) out.push_back(c.get());
  return out;
}

TEST_F(TilefindScene, TheLettersOfAFoundWordFlyIntoItsSlotsInTheList) {
  // An extra word is flown first so that its faded labels are back in the pool. The labels for AB
  // can then be reused ones, and the alpha check below shows that they are made visible again.
  UseBoard(kThreeRows);
  Trace({{0, 0}, {1, 0}});  // XA, an extra word: its letters fly to the button and fade
  app->RunFor(1.5f);
  EXPECT_TRUE(Flying(runtime()).empty());
  Trace({{1, 0}, {1, 1}});  // AB
  app->Frame();
  std::vector<engine::SceneObject*> flying = Flying(runtime());
  ASSERT_EQ(flying.size(), 2u);
  auto* words = runtime().FindComponent<WordListHandler>();
  const std::vector<LetterTile*> slots = words->GetLetterTiles(u"AB");
  ASSERT_EQ(slots.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(flying[i]->GetComponent<engine::Label>()->text, std::u16string(1, u"AB"[i]));
    EXPECT_GT(engine::GroupFader::AlphaOf(*flying[i]), 0.99f) << "a label that faded before is seen again";
  }
  // Just before the last letter lands it is over its slot.
  app->RunFor(controller().letterAnimDuration + controller().delayBetweenLetters - 0.05f);
  // The second letter starts 0.08 s after the first and flies for 0.45 s, so it lands at 0.53 s.
  // The wait stops at 0.48 s, while the label is still in the air, which is why 12 units of
  // distance are allowed.
  const engine::RectF slot = slots[1]->object().rect().ScreenRect();
  const engine::RectF label = flying[1]->rect().ScreenRect();
  EXPECT_NEAR(label.center().x, slot.center().x, 12);
  EXPECT_NEAR(label.center().y, slot.center().y, 12);
  app->RunFor(0.5f);
  EXPECT_TRUE(Flying(runtime()).empty()) << "every label went back to its pool";
}

TEST_F(TilefindScene, ASecondTraceOfAFoundWordTwistsItsTilesAndChangesNothingElse) {
  // The arguments are the pack and the level's place in it, both counted from 0, so (0, 1) is
  // level 2.
  manager().StartLevel(0, 1);  // AB and ABC
  Settle();
  UseBoard(Board({u"AB_", u"ABC"}));
  // Finds AB in the upper row, which leaves ABC whole below it. The second trace then covers the
  // first two letters of ABC, so the same word is spelled with other tiles.
  Trace({{1, 0}, {1, 1}});
  Settle();
  ASSERT_TRUE(record().foundLevelWords.count(u"AB"));
  // Taken after the first find has settled, so the comparison at the end shows the effect of the
  // second trace alone.
  const BoardData before = *record().boardData;
  const int32_t coins = manager().NumCoins();
  Trace({{0, 0}, {0, 1}});
  EXPECT_TRUE(Played("word_already_found"));
  EXPECT_EQ(record().foundLevelWords, (std::set<std::u16string>{u"AB"}));
  EXPECT_TRUE(record().foundExtraWords.empty());
  Settle();
  EXPECT_EQ(*record().boardData, before);
  EXPECT_EQ(manager().NumCoins(), coins);
}

TEST_F(TilefindScene, AnInvalidTraceShakesAndLeavesTheBoard) {
  // This test and the next cover the two refusals: letters that spell no word, and a trace of one
  // letter where the level has no such word. Both must leave the record and the board as they
  // were.
  UseBoard(kThreeRows);
  Trace({{0, 0}, {0, 1}});  // XY: no word
  EXPECT_TRUE(Played("word_invalid"));
  EXPECT_TRUE(record().foundLevelWords.empty());
  EXPECT_TRUE(record().foundExtraWords.empty());
  Settle();
  EXPECT_EQ(*record().boardData, kThreeRows);
}

TEST_F(TilefindScene, ALevelWordAlsoInTheDictionaryIsALevelWord) {
  UseBoard(kThreeRows);
  // A level word wins over the dictionary: if it counted as an extra word, its two letters would
  // show up in the meter.
  Trace({{2, 0}, {2, 1}});  // CD is in both
  EXPECT_TRUE(record().foundLevelWords.count(u"CD"));
  EXPECT_TRUE(record().foundExtraWords.empty());
  EXPECT_EQ(manager().NumExtraWordLettersFound(), 0);
  EXPECT_TRUE(Played("word_correct"));
}

TEST_F(TilefindScene, ATapOnOneTileIsATraceOfOneLetter) {
  UseBoard(kThreeRows);
  Trace({{0, 2}});
  EXPECT_TRUE(Played("word_invalid"));
  Settle();
  EXPECT_EQ(*record().boardData, kThreeRows);
}

TEST_F(TilefindScene, AOneLetterLevelWordIsHintedAndFoundWithOneTap) {
  // The first line of a level text is its hint and the following ones are its words, so this level
  // holds Q and RS. It is set up directly on the controller and belongs to no pack.
  auto asset = std::make_shared<const TextAsset>(TextAsset{"one_letter", u"Single\nQ\nRS\n"});
  auto level = std::make_shared<LevelData>(asset, 1);
  auto r = std::make_shared<LevelSaveData>();
  // Q sits at row 1, column 0, on top of R. The one-letter word can therefore be tapped without RS
  // having gone first.
  r->boardData = Board({u"Q_", u"RS"});
  controller().SetupGame(level, r);
  Settle();
  const auto& words = controller().SelectableWords();
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1], (SelectableWord{u"Q", 1, 0, false, false})) << "selectable where its letter lies";
  // The first hint marks letter 0 of RS and the second goes to Q, also at letter 0, so both words
  // end up with an entry.
  EXPECT_TRUE(controller().ShowTileHint());
  EXPECT_TRUE(controller().ShowTileHint());
  EXPECT_EQ(r->tileHints, (std::map<std::u16string, int32_t>{{u"RS", 0}, {u"Q", 0}}));
  // Longer than the 0.3 s hint animation, so that the tile's state is read once it has played.
  app->RunFor(0.5f);
  EXPECT_TRUE(grid().grid()[1][0].letterTile->IsHintDisplayed());
  Trace({{1, 0}});
  EXPECT_TRUE(r->foundLevelWords.count(u"Q"));
  EXPECT_TRUE(Played("word_correct"));
}

TEST_F(TilefindScene, TheLetterHintGoesToTheWordWithTheSmallestNextLetter) {
  UseBoard(kThreeRows);
  manager().AddCoins(100);
  // A stored index is the last letter shown, so the next one for XYZ is 2, while AB and CD have no
  // entry and start at 0. AB and CD tie, and AB gets the hint.
  record().letterHints = {{u"XYZ", 1}};  // next indexes 2, 0, 0
  manager().UseHint("letter");
  EXPECT_EQ(record().letterHints, (std::map<std::u16string, int32_t>{{u"XYZ", 1}, {u"AB", 0}}));
  // The player starts with 10 coins, gets 100 and pays 20 for the hint.
  EXPECT_EQ(manager().NumCoins(), 110 - 20);
  // Each word now has its last letter shown, index 2 of three letters and index 1 of two, so
  // nothing is left to give.
  record().letterHints = {{u"XYZ", 2}, {u"AB", 1}, {u"CD", 1}};
  EXPECT_FALSE(controller().ShowLetterHint());
  manager().UseHint("letter");
  EXPECT_EQ(manager().NumCoins(), 90) << "a hint that gives nothing costs nothing";
}

TEST_F(TilefindScene, AHintedWordThatNoLongerLiesStraightIsSkipped) {
  // AB only diagonally; XYZ along the bottom.
  UseBoard(Board({u"DB_", u"AC_", u"XYZ"}));
  // Letters 0 and 1 of XYZ are marked, so its next is 2, the last. AB would come earlier by index,
  // but A lies at {1, 0} and B at {2, 1}, so it is passed over and its entry stays at 0.
  record().tileHints = {{u"AB", 0}, {u"XYZ", 1}};
  EXPECT_TRUE(controller().ShowTileHint());
  EXPECT_EQ(record().tileHints, (std::map<std::u16string, int32_t>{{u"AB", 0}, {u"XYZ", 2}}));
  EXPECT_FALSE(controller().ShowTileHint()) << "XYZ has every letter marked; AB does not lie straight";
}

TEST_F(TilefindScene, TheLastWordShowsTheOverlayAndNoReshuffleFollows) {
  UseBoard(kThreeRows);
  // Taking the bottom row first moves AB to row 0 and CD to row 1, which is why the later traces
  // use those rows.
  Trace({{0, 0}, {0, 2}});  // XYZ: AB and CD fall a row
  Settle();
  Trace({{1, 0}, {1, 1}});  // CD
  Settle();
  ASSERT_FALSE(controller().ActiveLevelComplete());
  Trace({{0, 0}, {0, 1}});  // AB, the last word
  EXPECT_TRUE(controller().ActiveLevelComplete());
  // Asked in the same frame as the last find, because a board with no words left also has no
  // straight word and must not be taken for one that needs a shuffle.
  EXPECT_FALSE(controller().BoardRequestPending());
  EXPECT_EQ(manager().LastCompletedLevel(), 1);
  app->RunFor(1.5f);
  auto* overlay = runtime().Find("Canvas/LevelComplete");
  ASSERT_TRUE(overlay);
  EXPECT_GT(engine::GroupFader::AlphaOf(*overlay), 0.99f);
  // A completed level refuses the shuffle and both hints, so nothing can be spent on it.
  EXPECT_FALSE(controller().ShuffleBoard());
  EXPECT_FALSE(controller().ShowLetterHint());
  EXPECT_FALSE(controller().ShowTileHint());
}

TEST_F(TilefindScene, TheNextButtonGoesOnLevelByLevelAndAfterTheLastLeavesTheBoard) {
  auto* overlay = runtime().Find("Canvas/LevelComplete");
  ASSERT_TRUE(overlay);
  // The test packs hold five levels, and the loop plays them in order. After each it waits for the
  // overlay to fade in before tapping, then for the next board to arrive.
  for (int32_t level = 1; level <= 5; ++level) {
    ASSERT_EQ(controller().ActiveLevelData()->LevelNumber(), level);
    SolveLevel();
    EXPECT_EQ(manager().LastCompletedLevel(), level);
    app->RunFor(1.5f);
    app->Tap("Canvas/LevelComplete/Panel/NextButton");
    app->RunFor(1);
    Settle();
  }
  // After the last level nothing starts: level 5 stays, the overlay goes.
  EXPECT_EQ(controller().ActiveLevelData()->LevelNumber(), 5);
  // The overlay has gone and the board container is fully visible again, so the player is not left
  // with a blank screen when there is no next level.
  EXPECT_LT(engine::GroupFader::AlphaOf(*overlay), 0.01f);
  EXPECT_EQ(engine::GroupFader::AlphaOf(*runtime().Find("Canvas/GameScreen/SafeArea/BoardContainer")), 1.f);
}

TEST_F(TilefindScene, AFindThatLeavesNoStraightWordReshufflesForFree) {
  // After XYZ goes, AB and CD lie only diagonally.
  UseBoard(Board({u"DB_", u"AC_", u"XYZ"}));
  // The stock and the coins are noted beforehand, since the controller starts this shuffle itself
  // and must not charge for it as it would for a hint.
  const auto hints = manager().HintAmounts();
  const int32_t coins = manager().NumCoins();
  Trace({{0, 0}, {0, 2}});
  // Checked before settling: the request goes out in the frame of the find, and a later look would
  // see it already answered.
  EXPECT_TRUE(controller().BoardRequestPending());
  Settle();
  ASSERT_TRUE(record().boardData);
  std::string why;
  EXPECT_TRUE(BoardFitsWords(*record().boardData, {u"AB", u"CD"}, &why)) << why;
  EXPECT_FALSE(controller().SelectableWords().empty());
  EXPECT_EQ(manager().HintAmounts(), hints);
  EXPECT_EQ(manager().NumCoins(), coins);
}

TEST_F(TilefindScene, AReplayedLevelIsMarkedAsAReplay) {
  manager().StartLevel(0, 2);  // level 3 before levels 1 and 2
  Settle();
  SolveLevel();
  // Level 3 does not follow level 0, so the count stays at 0 and the run is stored as a replay.
  // Level 1 does follow it, so the second half moves the count to 1 and stores 0. The default of
  // -1 tells a missing value from either.
  EXPECT_EQ(manager().LastCompletedLevel(), 0);
  EXPECT_EQ(runtime().settings().GetInt("isReplay", -1), 1);
  manager().StartLevel(0, 0);
  Settle();
  SolveLevel();
  EXPECT_EQ(manager().LastCompletedLevel(), 1);
  EXPECT_EQ(runtime().settings().GetInt("isReplay", -1), 0);
}

TEST_F(TilefindScene, ExtraWordsFillTheMeterAndPayOnceItIsFull) {
  UseBoard(kThreeRows);
  const int32_t coins = manager().NumCoins();
  Trace({{0, 0}, {1, 0}});  // XA, up the first column
  EXPECT_TRUE(record().foundExtraWords.count(u"XA"));
  EXPECT_TRUE(Played("word_extra"));
  // The meter counts letters, not words, so XA adds 2.
  EXPECT_EQ(manager().NumExtraWordLettersFound(), 2);
  Settle();
  EXPECT_EQ(*record().boardData, kThreeRows) << "an extra word's tiles stay";
  Trace({{0, 0}, {1, 0}});
  EXPECT_TRUE(Played("word_already_found"));
  // A repeated extra word adds nothing, which keeps one word from filling the meter by itself.
  EXPECT_EQ(manager().NumExtraWordLettersFound(), 2);
  Trace({{0, 1}, {1, 1}});  // YB
  // YB brings the total to 4, which fills the meter: it returns to 0 and pays 25 coins in the same
  // step.
  EXPECT_EQ(manager().NumExtraWordLettersFound(), 0);
  EXPECT_EQ(manager().NumCoins(), coins + 25);
}

TEST_F(TilefindScene, AHintWithoutStockOrCoinsOpensNotEnoughCoins) {
  UseBoard(kThreeRows);
  // These two checks pin down the starting point: no letter hint in stock and 10 coins, less than
  // the 20 that one costs. The popup can then have no other cause.
  ASSERT_EQ(manager().NumCoins(), 10);
  ASSERT_EQ(manager().HintAmounts().at("letter"), 0);
  app->Tap("Canvas/GameScreen/SafeArea/HintBar/LetterHintButton");
  app->RunFor(0.5f);
  EXPECT_EQ(app->ActiveInHierarchy("Canvas/NotEnoughCoinsPopup"), true);
  EXPECT_TRUE(record().letterHints.empty());
  EXPECT_EQ(manager().NumCoins(), 10);
}

TEST_F(TilefindScene, HintsWaitForTheLevelsFirstBoard) {
  manager().StartLevel(0, 1);
  // No frame is run between the start and these calls, so the board made on the worker thread
  // cannot have been taken over yet.
  ASSERT_FALSE(controller().BoardReady());
  EXPECT_FALSE(controller().ShowLetterHint());
  EXPECT_FALSE(controller().ShowTileHint());
  EXPECT_FALSE(controller().ShuffleBoard());
  Settle();
  EXPECT_TRUE(controller().BoardReady());
}

TEST_F(TilefindScene, ABoardForALevelLeftMeanwhileIsNotApplied) {
  manager().StartLevel(0, 1);  // its board is being made
  manager().StartLevel(0, 2);  // and another level starts before it arrives
  // Clearing the log here leaves only what is written once the boards arrive, so a count of 1
  // means that one of the two requests was applied.
  log.Clear();
  Settle();
  EXPECT_EQ(log.Count("Selectable words:"), 1) << "only level 3's board was taken";
  EXPECT_EQ(controller().ActiveLevelData()->LevelNumber(), 3);
  std::string why;
  EXPECT_TRUE(BoardFitsWords(*record().boardData, {u"GO"}, &why)) << why;
  // The record is found by level number, here 2. It has to stay without a board, because a late
  // result belongs neither to the level now in play nor to the one that was left.
  EXPECT_FALSE(manager().LevelSaveDatas().at(2)->boardData) << "level 2's late board went nowhere";
}

TEST_F(TilefindScene, AShuffleMadeWhileAWordWasFoundIsMadeAgain) {
  UseBoard(kThreeRows);
  // Only requests the board; the request is still open when the word is found below. The event is
  // raised directly because a pointer trace needs several frames, in which the shuffled board
  // could arrive. The final board must hold XYZ and CD without AB.
  ASSERT_TRUE(controller().ShuffleBoard());
  // The word is found in the same frame, before the shuffled board can arrive.
  grid().OnWordSelected.Invoke(u"AB", CellList{{1, 0}, {1, 1}});
  Settle();
  std::string why;
  EXPECT_TRUE(BoardFitsWords(*record().boardData, {u"XYZ", u"CD"}, &why)) << why;
  EXPECT_TRUE(log.Contains("A word was found while the shuffled board was being made"));
}

TEST_F(TilefindScene, ABoardThatCannotBeMadeIsAskedForAgainThenGivenUp) {
  // A word holding U+0000: the creator makes no board for it.
  const std::u16string text(u"Six\nA\0B\n", 9);
  // The length is passed with the text above because a string built from the pointer alone would
  // end at the U+0000. The level is numbered 6, past the five in the packs.
  auto level = std::make_shared<LevelData>(std::make_shared<const TextAsset>(TextAsset{"nul", text}), 6);
  controller().SetupGame(level, std::make_shared<LevelSaveData>());
  Settle();
  EXPECT_FALSE(controller().BoardReady());
  EXPECT_FALSE(controller().BoardRequestPending());
  // Two retries after the first attempt make three in all, and then the error is logged. The
  // request must also be closed, or waiting for the board would never end.
  EXPECT_EQ(log.Count("No board could be made for level 6; trying again with a new seed"), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No board could be made for level 6; the level cannot be played"));
  EXPECT_FALSE(controller().ShowLetterHint());
  EXPECT_FALSE(record().boardData);
}

TEST_F(TilefindScene, ASavedBoardThatDoesNotFitItsLevelIsMadeAgain) {
  // None of the level's words can be read from four Qs, so the saved board has to be refused and
  // replaced by one that fits.
  record().boardData = Board({u"QQ", u"QQ"});
  controller().SetupGame(controller().ActiveLevelData(), controller().ActiveLevelSaveData());
  Settle();
  std::string why;
  EXPECT_TRUE(BoardFitsWords(*record().boardData, {u"XYZ", u"AB", u"CD"}, &why)) << why;
  EXPECT_TRUE(log.Contains("The saved board of level 1 is discarded"));
}

TEST_F(TilefindScene, TheBoardIsSavedWithDashesAndReadBackAfterARestart) {
  UseBoard(kThreeRows);
  Trace({{1, 0}, {1, 1}});  // AB: the grid now has empty cells
  Settle();
  // The board and the coins are copied, because Open destroys the program that holds the
  // originals.
  const BoardData board = *record().boardData;
  const int32_t coins = manager().NumCoins();
  // Saves on demand, so the file can be read before the restart.
  runtime().FindComponent<SaveManager>()->Save();
  std::ifstream in(runtime().FindComponent<SaveManager>()->SaveFilePath());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("-"), std::string::npos) << text.str();
  // Starts a new program on the same folder. Level 1 is not complete, so play returns to it, and
  // both the board with its gaps and the found word must come from the save.
  Open();
  EXPECT_EQ(controller().ActiveLevelData()->LevelNumber(), 1);
  ASSERT_TRUE(record().boardData);
  EXPECT_EQ(*record().boardData, board);
  EXPECT_EQ(record().foundLevelWords, (std::set<std::u16string>{u"AB"}));
  EXPECT_EQ(manager().NumCoins(), coins);
}

TEST_F(TilefindScene, AKeyboardPlayerReachesTheBoardWithTheArrowsAndTracesWithReturn) {
  UseBoard(kThreeRows);
  // The number of controls above the board is not fixed here, so Down is pressed until the grid
  // has the keyboard, at most 8 times.
  for (int i = 0; i < 8 && !grid().HasKeyboard(); ++i) {
    app->Key(engine::Key::Down);
    app->Frame();
  }
  ASSERT_TRUE(grid().HasKeyboard()) << "the arrows lead from the top bar to the board";
  // The cursor to the bottom-left tile, then X, Y, Z along the bottom row.
  for (int i = 0; i < 4; ++i) {
    // Four steps each way are more than a 3 by 3 board needs; the cursor stops at the edge, so it
    // ends in the bottom-left corner from wherever it began.
    app->Key(engine::Key::Down);
    app->Key(engine::Key::Left);
  }
  ASSERT_EQ(grid().cursorCell(), (CellPos{0, 0}));
  // The first Return starts the trace at X, the arrows extend it over Y and Z, and the second
  // Return ends it like letting go of the pointer.
  app->Key(engine::Key::Return);
  app->Key(engine::Key::Right);
  app->Key(engine::Key::Right);
  app->Key(engine::Key::Return);
  EXPECT_TRUE(record().foundLevelWords.count(u"XYZ"));
  // Tab goes to the grid's keyboardExit, which BuildHintBar sets to the first hint button.
  app->Key(engine::Key::Tab);
  app->Frame();
  EXPECT_FALSE(grid().HasKeyboard()) << "Tab leaves the board for the hint buttons";
}

TEST_F(TilefindScene, TheBackButtonLeavesForTheSceneThePlayerCameFrom) {
  auto standIn = [](engine::Runtime&, engine::SceneObject& root) { root.AddChild("StandIn"); };
  // Both targets are registered so that the scene changes below have somewhere to go.
  runtime().scenes().Register("Elsewhere", standIn);
  runtime().scenes().Register("Main", standIn);
  // Back from the game is the main screen; its other-games button leaves the scene.
  app->Tap("Canvas/GameScreen/SafeArea/TopBar/BackButton");
  // Two frames, since a tap asks for the change and the new scene or screen is in place a little
  // later.
  app->Frames(2);
  EXPECT_EQ(runtime().activeSceneName(), kSceneName);
  app->Tap("Canvas/MainScreen/SafeArea/OtherGamesButton");
  app->Frames(2);
  EXPECT_EQ(runtime().activeSceneName(), "Main") << "opened first: the crossword's main screen";
  ASSERT_TRUE(runtime().LoadSceneNow("Elsewhere"));
  // Leaving "Elsewhere" is what stores its name. "Main" was left before it, so this also shows
  // that the later scene replaces the earlier one.
  ASSERT_TRUE(runtime().LoadSceneNow(kSceneName));
  Settle();
  app->Tap("Canvas/MainScreen/SafeArea/OtherGamesButton");
  app->Frames(2);
  EXPECT_EQ(runtime().activeSceneName(), "Elsewhere");
}

}  // namespace
}  // namespace Tavolin::Tilefind

namespace Tavolin::Tilefind {
namespace {

// A controller whose scene set none of its fields logs and does nothing.
TEST(GameControllerAlone, WithoutItsPiecesItLogsAndDoesNothing) {
  engine::testing::TestApp app;
  engine::LogCapture log;
  auto& c = app.runtime().CreateObject("Controller").AddComponent<GameController>();
  app.Frame();
  // Called by hand with no grid set, which must end in a logged error and not in a crash.
  c.Initialize();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GridController] Initialize: no grid is set"));
  auto asset = std::make_shared<const TextAsset>(TextAsset{"level", u"Hint\nAB\n"});
  auto level = std::make_shared<LevelData>(asset, 1);
  auto record = std::make_shared<LevelSaveData>();
  c.SetupGame(level, record);
  // The call with null pointers must not drop the level set up just before: the board that arrives
  // later still lands in `record`.
  c.SetupGame(nullptr, nullptr);
  EXPECT_FALSE(c.ShowLetterHint());
  EXPECT_FALSE(c.ShowTileHint());
  c.NextLevel();
  // The fixture's Settle cannot be used here, as it asks a grid that this program does not have.
  WaitFor(app, [&] { return c.BoardReady(); });
  EXPECT_TRUE(record->boardData) << "the board still arrives without a grid to show it";
  EXPECT_TRUE(c.ShowLetterHint()) << "no word list to show the letter in, but the choice is made";
}

// A copy of a subtree with a controller points at the copy's own pieces.
TEST(GameControllerAlone, ACopyPointsAtTheCopiedPieces) {
  engine::testing::TestApp app;
  engine::SceneObject& root = app.runtime().CreateObject("Root");
  engine::SceneObject& board = root.AddChild("Board");
  auto& label = root.AddChild("Level").AddComponent<engine::Label>();
  auto& c = root.AddComponent<GameController>();
  // Both pieces lie inside the subtree to be copied. In the copy the references have to lead to
  // the new children, or a change there would show up in the original.
  c.boardContainer = &board;
  c.levelNumberText = &label;
  c.letterAnimDuration = 0.4f;
  engine::SceneObject& copy = app.runtime().Copy(root);
  auto* cc = copy.GetComponent<GameController>();
  ASSERT_TRUE(cc);
  EXPECT_EQ(cc->boardContainer.get(), copy.FindChild("Board"));
  EXPECT_EQ(cc->levelNumberText.get(), copy.FindChild("Level")->GetComponent<engine::Label>());
  // A plain value is carried over as it is; 0.4 is not the scene's own 0.45, so it has to come
  // from the source object.
  EXPECT_EQ(cc->letterAnimDuration, 0.4f);
  EXPECT_FALSE(cc->ActiveLevelData());
}

}  // namespace
}  // namespace Tavolin::Tilefind
