// What the player hears and sees as they play: the effects of a tap, an entry, a completed word
// and a completed puzzle, and the moment a completed word shows in its own colour.
#include <string>

#include "engine/platform/settings_store.h"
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

}  // namespace
}  // namespace CrosswordGame::testing
