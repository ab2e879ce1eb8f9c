// What the player hears and sees as they play: the effects of a tap, an entry, a completed word
// and a completed puzzle, and the moment a completed word shows in its own colour.
#include <string>

#include "engine/platform/input.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/ui_events.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/tests/crossword_fixture.h"

namespace CrosswordGame::testing {
namespace {

// A tap on a cell (row, col) or on a key (key != 0), and the one effect it plays.
struct Action {
  const char* what;
  int row, col;
  char16_t key;
  const char* sound;
};

// The Latin puzzle: CAT across from (0,0), CAR down from (0,0).
const Action kSolvingTheLatinPuzzle[] = {
    {"tap the first cell", 0, 0, 0, "cell_click"},
    {"enter C", 0, 0, u'C', "letter_entry"},
    {"enter A", 0, 0, u'A', "letter_entry"},
    {"enter T: CAT is complete", 0, 0, u'T', "word_complete"},
    {"tap the A of CAR", 1, 0, 0, "cell_click"},
    {"enter A", 0, 0, u'A', "letter_entry"},
    {"enter R: the puzzle is complete", 0, 0, u'R', "puzzle_complete"},
};

class FeedbackTest : public CrosswordSceneTest {
 protected:
  void Act(const Action& a) {
    if (a.key) ASSERT_TRUE(TapKey(a.key)) << a.what;
    else TapCell(a.row, a.col);
  }
};

TEST_F(FeedbackTest, EachTapEntryAndCompletionPlaysItsEffectOnce) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& audio = app().audio();
  for (const Action& a : kSolvingTheLatinPuzzle) {
    const int before = audio.played;
    Act(a);
    app().Frame();
    EXPECT_EQ(audio.played, before + 1) << a.what;
    EXPECT_EQ(audio.lastClip, a.sound) << a.what;
  }
  EXPECT_TRUE(controller().activeCrossword->completed);
}

TEST_F(FeedbackTest, NoEffectPlaysWhileTheSoundEffectsAreSwitchedOff) {
  StartWithSection({LatinPuzzleText()});
  app().runtime().settings().SetFloat("SoundVolume", 0);
  OpenPuzzle(0, 0);
  auto& audio = app().audio();
  const int before = audio.played;
  for (const Action& a : kSolvingTheLatinPuzzle) Act(a);
  app().Frame();
  EXPECT_TRUE(controller().activeCrossword->completed);
  EXPECT_EQ(audio.played, before);
}

TEST_F(FeedbackTest, ACompletedWordShowsItsColourForAMomentThenReturns) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  TapCell(0, 0);
  for (char16_t ch : std::u16string(u"CA")) ASSERT_TRUE(TapKey(ch));
  GridCell& first = *c.gridCells[0][0];
  const engine::Color completed = first.bkgCompletedColor;
  ASSERT_NE(completed, first.bkgHighlightedColor);
  ASSERT_NE(completed, first.bkgNormalColor);
  EXPECT_NE(first.bkgImage->color, completed);  // not yet complete

  ASSERT_TRUE(TapKey(u'T'));
  app().Frame();
  for (int col = 0; col < 3; ++col) EXPECT_EQ(c.gridCells[0][col]->bkgImage->color, completed) << col;
  EXPECT_NE(c.gridCells[1][0]->bkgImage->color, completed);  // CAR is not complete

  app().RunFor(1);
  // Back to the selected word's colour: CAT is still the selected word.
  for (int col = 0; col < 3; ++col)
    EXPECT_EQ(c.gridCells[0][col]->bkgImage->color, first.bkgHighlightedColor) << col;
  // Moving on leaves them in the plain colour.
  TapCell(1, 0);
  EXPECT_EQ(c.gridCells[0][1]->bkgImage->color, first.bkgNormalColor);
}

// The arrow keys move the crossword's selection, and the focus they move with it stays on the
// grid: never on 返回 or 清除, where Return would leave the puzzle or clear a word.
TEST_F(FeedbackTest, ArrowsKeepTheFocusOnTheGrid) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  for (engine::Key key : {engine::Key::Left, engine::Key::Up, engine::Key::Right, engine::Key::Down, engine::Key::Left,
                          engine::Key::Up}) {
    for (int i = 0; i < 6; ++i) {
      app().Key(key);
      const engine::Component* selected = app().runtime().uiEvents().selected();
      if (!selected) continue;
      EXPECT_EQ(selected->object().name(), "GridCell(Clone)") << "after key " << static_cast<int>(key);
    }
  }
  const CrosswordPtr puzzle = controller().activeCrossword;
  app().Key(engine::Key::Return);
  app().RunFor(1);
  EXPECT_EQ(controller().activeCrossword, puzzle) << "still on the puzzle";
  // Also with no cell selected, after the close key put the keyboard away.
  ASSERT_TRUE(TapSpecialKey(Keyboard::KeyId::CloseKeyboard));
  ASSERT_FALSE(controller().selectedCellPos);
  for (engine::Key key : {engine::Key::Left, engine::Key::Up}) {
    app().Key(key);
    const engine::Component* selected = app().runtime().uiEvents().selected();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->object().name(), "GridCell(Clone)") << "after key " << static_cast<int>(key);
  }
}

}  // namespace
}  // namespace CrosswordGame::testing
