// The crossword played through the scene "Main": selection, entry, completion and progress.
#include <clocale>
#include <string>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/input.h"
#include "engine/ui/image.h"
#include "games/crossword/game/crossword_utilities.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/tests/crossword_fixture.h"
#include "games/crossword/ui/clue_list_item_ui.h"
#include "games/crossword/ui/section_ui.h"

namespace CrosswordGame::testing {
namespace {

using PlayTest = CrosswordSceneTest;

TEST_F(PlayTest, OpeningAPuzzleFromTheMainScreenShowsItsGridCluesAndKeyboard) {
  StartShipped();
  // No puzzle has been started yet, so there is nothing to continue and the button must be hidden.
  EXPECT_EQ(app().ActiveInHierarchy(MainScreen("ContinueButton")), false);
  OpenPuzzle(0, 0);
  auto& c = controller();
  ASSERT_TRUE(c.activeCrossword);
  EXPECT_EQ(c.activeCrossword->sectionUniqueId, u"section_1");
  EXPECT_EQ(c.activeCrossword->levelIndex, 0);
  // gridCells is indexed by row first, so this compares the number of rows with the puzzle's side
  // length, not the number of cells.
  EXPECT_EQ(c.gridCells.size(), static_cast<size_t>(c.activeCrossword->size));
  // Across and down clues share one list of rows, so its length is the sum of both.
  EXPECT_EQ(c.clueListItemUIs.size(), c.activeCrossword->acrossClues.size() + c.activeCrossword->downClues.size());
  EXPECT_TRUE(TapKey(u'馬'));  // a key of this level's keyboard
  // The key is the section's id, an underscore and the zero-based level index. The same form keys
  // the tables of saved puzzles and completed times.
  EXPECT_EQ(c.savedActiveCrosswordKey, u"section_1_0");
}

TEST_F(PlayTest, SolvingThroughTheOnScreenKeyboardCompletesAndSaves) {
  StartShipped();
  OpenPuzzle(0, 0);
  SolveActivePuzzleWithKeyboard();
  auto& c = controller();
  ASSERT_TRUE(c.activeCrossword->completed);
  // The popup is looked up only after half a second of frames, since it belongs to what follows
  // the last letter.
  app().RunFor(0.5f);
  EXPECT_EQ(app().ActiveInHierarchy("Canvas/CompletedPopup"), true);
  EXPECT_EQ(c.savedCompletedCount[u"section_1"], 1);
  EXPECT_TRUE(c.savedCompletedTimes.count(u"section_1_0"));
  // Completion moves a puzzle from one table to the other: its time is now recorded, and its entry
  // among the puzzles in progress is gone.
  EXPECT_FALSE(c.savedCrosswords.count(u"section_1_0"));
  std::string save = ReadSaveFile();
  // The file is read without the test pausing the game first, unlike the tests that check a
  // half-filled puzzle. The active key must be empty, or the next start would offer to continue a
  // finished puzzle.
  EXPECT_NE(save.find("\"savedCompletedCount\":[{\"key\":\"section_1\",\"count\":1}]"), std::string::npos) << save;
  EXPECT_NE(save.find("\"savedActiveCrosswordKey\":\"\""), std::string::npos) << save;
}

TEST_F(PlayTest, TappingACellOfOnlyADownWordSelectsDownAndShowsTheAcrossIcon) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  EXPECT_EQ(c.selectedDirection, Direction::Across);
  // The puzzle has CAT across row 0 and CAR down column 0, sharing the C at (0,0). A tap must
  // change the direction when the tapped cell has no word in the current one.
  TapCell(1, 0);  // the A of CAR: no across word
  ASSERT_TRUE(c.selectedCellPos);
  EXPECT_EQ(c.selectedDirection, Direction::Down);
  // The icon shows the direction the button would switch to, not the current one, so a down
  // selection goes with the across icon.
  EXPECT_EQ(c.switchDirectionIconImage->picture, c.switchDirectionAcrossIcon);
  // Tapping it again changes nothing.
  TapCell(1, 0);
  EXPECT_EQ(c.selectedDirection, Direction::Down);
  // The highlight covers the whole of CAR, including the shared C at (0,0), and leaves out the A
  // of CAT at (0,1).
  EXPECT_TRUE(c.gridCells[0][0]->IsHighlighted);
  EXPECT_TRUE(c.gridCells[2][0]->IsHighlighted);
  EXPECT_FALSE(c.gridCells[0][1]->IsHighlighted);
}

TEST_F(PlayTest, ClueArrowsWalkAcrossThenDownWithoutWrapping) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  // The second cell of CAT is chosen on purpose: if the left arrow selected the clue afresh, the
  // column would jump from 1 to 0 and the check below would see it.
  TapCell(0, 1);
  ASSERT_EQ(c.selectedDirection, Direction::Across);
  app().RunFor(0.6f);  // the clue bar slides into view
  app().Tap(GameScreen("Lower/SelectedClue/LeftArrow"));  // first across: nothing
  EXPECT_EQ(c.selectedDirection, Direction::Across);
  EXPECT_EQ(c.selectedCellPos->colIndex, 1);
  app().Tap(GameScreen("Lower/SelectedClue/RightArrow"));  // last across -> first down
  EXPECT_EQ(c.selectedDirection, Direction::Down);
  // Stepping to a clue selects a cell of its word, here the C that both words share, so only the
  // direction tells the two clues apart.
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 0));
  app().Tap(GameScreen("Lower/SelectedClue/RightArrow"));  // last down: nothing
  EXPECT_EQ(c.selectedDirection, Direction::Down);
  app().Tap(GameScreen("Lower/SelectedClue/LeftArrow"));  // first down -> last across
  EXPECT_EQ(c.selectedDirection, Direction::Across);
  // Back on the across clue, the bar must show its text too, not just the changed direction.
  EXPECT_EQ(engine::ToUtf8(c.selectedClueText->text), "Small pet that purrs");
}

TEST_F(PlayTest, EntryPastTheEndOverwritesTheLastCellAndBackspaceFollowsItsRules) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  // The cell (0,0) is already selected when the puzzle opens and lies in both words. Tapping it
  // must leave the direction across, since the letters below are expected to run along row 0.
  TapCell(0, 0);
  ASSERT_EQ(c.selectedDirection, Direction::Across);
  // Four letters go into three cells: C, A and X fill columns 0 to 2, the selection cannot go past
  // column 2, and Y then replaces X there.
  for (char16_t ch : std::u16string(u"CAXY")) ASSERT_TRUE(TapKey(ch));
  auto& cells = c.activeCrossword->cells;
  // The keys carry capitals but the puzzle stores small letters. Only the label is upper-cased, so
  // comparisons with setCharacter need the small form.
  EXPECT_EQ(cells[0][0].setCharacter, u'c');
  EXPECT_EQ(cells[0][1].setCharacter, u'a');
  EXPECT_EQ(cells[0][2].setCharacter, u'y');
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 2));
  EXPECT_EQ(engine::ToUtf8(c.gridCells[0][0]->characterText->text), "C");  // shown upper-cased
  // Backspace on a filled last cell empties it and stays.
  ASSERT_TRUE(TapSpecialKey(Keyboard::KeyId::Backspace));
  // A zero setCharacter means an empty cell.
  EXPECT_EQ(cells[0][2].setCharacter, 0);
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 2));
  // On an empty cell it moves back first, then empties that one.
  ASSERT_TRUE(TapSpecialKey(Keyboard::KeyId::Backspace));
  // The last cell was empty already, so this one press does two things: it steps from (0,2) to
  // (0,1) and removes the a there.
  EXPECT_EQ(cells[0][1].setCharacter, 0);
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 1));
  // Close deselects.
  ASSERT_TRUE(TapSpecialKey(Keyboard::KeyId::CloseKeyboard));
  EXPECT_FALSE(c.selectedCellPos);
}

// The close key puts the keyboard away with the selection; a tap on a cell brings both back.
TEST_F(PlayTest, TheCloseKeyHidesTheKeyboardUntilACellIsTapped) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  // The starting state is asserted first; without it, the hidden keyboard below could be one that
  // was never shown.
  ASSERT_EQ(app().ActiveInHierarchy(GameScreen("Keyboard")), true);
  ASSERT_TRUE(TapSpecialKey(Keyboard::KeyId::CloseKeyboard));
  EXPECT_FALSE(c.selectedCellPos);
  EXPECT_EQ(app().ActiveInHierarchy(GameScreen("Keyboard")), false);
  TapCell(0, 1);
  ASSERT_TRUE(c.selectedCellPos);
  EXPECT_EQ(app().ActiveInHierarchy(GameScreen("Keyboard")), true);
  // The letter must land in the tapped cell (0,1), which shows that the tap restored the selection
  // as well as the keyboard.
  ASSERT_TRUE(TapKey(u'A'));
  EXPECT_EQ(c.activeCrossword->cells[0][1].setCharacter, u'a');
}

TEST_F(PlayTest, HardwareKeysTypeLettersAfterTheFramesArrowsAndIgnoreDigits) {
  MainSceneOptions o;
  // With this option off the on-screen keyboard stays hidden, so the letters can only come from
  // key events.
  o.forceUseOnScreenKeyboard = false;
  StartWithSection({LatinPuzzleText()}, o);
  OpenPuzzle(0, 0);
  auto& c = controller();
  EXPECT_EQ(app().ActiveInHierarchy(GameScreen("Keyboard")), false);
  TapCell(0, 0);
  // All three events are queued before a single frame runs, so they are handled together and in
  // order. The digit is dropped without moving the selection: c goes to (0,0), a to (0,1), and the
  // selection ends at (0,2).
  app().input().AddKeyEvent({true, engine::Key::Character, u'c'});
  app().input().AddKeyEvent({true, engine::Key::Character, u'7'});
  app().input().AddKeyEvent({true, engine::Key::Character, u'a'});
  app().Frame();
  EXPECT_EQ(c.activeCrossword->cells[0][0].setCharacter, u'c');
  EXPECT_EQ(c.activeCrossword->cells[0][1].setCharacter, u'a');
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 2));
  app().Key(engine::Key::Left);  // across: Left moves back
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 1));
  app().Key(engine::Key::Up);  // across: asks for down, but (0,1) has no down word
  EXPECT_EQ(c.selectedDirection, Direction::Across);
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 1));
  // The cell (1,0) belongs only to CAR, so this tap turns the direction to down, and the arrow
  // below then moves along the column instead of asking for a change of direction.
  TapCell(1, 0);
  EXPECT_EQ(c.selectedDirection, Direction::Down);
  app().Key(engine::Key::Down);
  EXPECT_EQ(*c.selectedCellPos, Pos(2, 0));
  // The selection stands on (2,0), which was never filled, so the rule for an empty cell applies:
  // step back, then clear.
  app().Key(engine::Key::Backspace);  // empty: moves back, empties (1,0)
  EXPECT_EQ(*c.selectedCellPos, Pos(1, 0));
}

TEST_F(PlayTest, APuzzleOpensAndResumesWithAnEmptyCellOfItsFirstClueSelected) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  ASSERT_TRUE(c.selectedCellPos) << "a cell is selected as the puzzle opens";
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 0));
  EXPECT_EQ(c.selectedDirection, Direction::Across);
  EXPECT_TRUE(c.gridCells[0][0]->IsSelected);
  ASSERT_TRUE(TapKey(u'C'));  // the very first key press lands
  EXPECT_EQ(c.activeCrossword->cells[0][0].setCharacter, u'c');
  // The restart loads the puzzle from the progress file. The reference c belongs to the run before
  // it, so the checks below ask for the controller again.
  Restart();
  ASSERT_TRUE(app().Tap(MainScreen("ContinueButton")));
  WaitForSlides();
  ASSERT_TRUE(controller().selectedCellPos) << "a resumed puzzle has a cell selected too";
  // The saved c still fills (0,0), so the selection skips it. A resume that simply chose the first
  // cell would make the next key overwrite that letter.
  EXPECT_EQ(*controller().selectedCellPos, Pos(0, 1)) << "the first empty cell of the first clue";
}

// A physical keyboard types beside the on-screen one (which stays shown: it tells the player
// which characters the puzzle uses).
TEST_F(PlayTest, APhysicalKeyboardTypesWhileTheOnScreenKeyboardShows) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  EXPECT_EQ(app().ActiveInHierarchy(GameScreen("Keyboard")), true);
  // The letters are typed in small form here, as a physical keyboard sends them, and are stored
  // the same way as the capitals of the on-screen keys.
  app().Type("ca");
  auto& cells = c.activeCrossword->cells;
  EXPECT_EQ(cells[0][0].setCharacter, u'c');
  EXPECT_EQ(cells[0][1].setCharacter, u'a');
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 2));
  app().Key(engine::Key::Left);
  EXPECT_EQ(*c.selectedCellPos, Pos(0, 1));
  // The cell (0,1) holds the a, so Backspace clears it and stays there. The Down key that follows
  // is therefore tried on a cell without a down word.
  app().Key(engine::Key::Backspace);
  EXPECT_EQ(cells[0][1].setCharacter, 0);
  app().Key(engine::Key::Down);  // (0,1) has no down word: stays across
  EXPECT_EQ(c.selectedDirection, Direction::Across);
}

// Chinese arrives through the system's input method: the composing text shows in the selected
// cell (not yet entered), the candidate window is asked near that cell, and the chosen
// character is entered.
TEST_F(PlayTest, ChineseTypedThroughAnInputMethodIsEntered) {
  StartShipped();
  OpenPuzzle(0, 0);
  auto& c = controller();
  ASSERT_TRUE(c.selectedCellPos);
  // The position is copied, because entering a character can move the selection while the checks
  // after it must still look at the cell that was typed into.
  const Pos at = *c.selectedCellPos;
  // The answer is read from the puzzle itself, so the test does not depend on which word the
  // shipped level begins with.
  const char16_t answer = c.activeCrossword->cells[at.rowIndex][at.colIndex].correctCharacter;
  engine::Input& in = app().input();
  // The area for the input method is checked after a frame has run with a cell selected.
  app().Frame();
  ASSERT_TRUE(in.textInputArea) << "the candidate window is placed";
  const engine::RectF cell = c.gridCells[at.rowIndex][at.colIndex]->rect().ScreenRect();
  EXPECT_TRUE(in.textInputArea->Contains(cell.center()));
  in.SetComposition(u"ㄇㄚ");
  app().Frame();
  // The label shows two characters while the stored cell stays empty. Composing text is display
  // only and must not reach the puzzle or its saved form.
  EXPECT_EQ(engine::ToUtf8(c.gridCells[at.rowIndex][at.colIndex]->characterText->text), "ㄇㄚ");
  EXPECT_EQ(c.activeCrossword->cells[at.rowIndex][at.colIndex].setCharacter, 0) << "composing enters nothing";
  // The composition is emptied before the chosen character arrives, as when an input method
  // commits its text. The label must then show the entered character alone, with nothing of the
  // composing text left.
  in.SetComposition(u"");
  app().Type(engine::ToUtf8(engine::Text(1, answer)));
  EXPECT_EQ(c.activeCrossword->cells[at.rowIndex][at.colIndex].setCharacter, answer);
  EXPECT_EQ(c.gridCells[at.rowIndex][at.colIndex]->characterText->text, engine::Text(1, answer));
  EXPECT_TRUE(CrosswordController::IsValidCharacter(u'馬'));
  // Digits and the full-width comma are refused, so a key pressed while picking a candidate or
  // ending a phrase does not fill a cell.
  EXPECT_FALSE(CrosswordController::IsValidCharacter(u'7'));
  EXPECT_FALSE(CrosswordController::IsValidCharacter(u'，'));
}

// The completed popup tells how long the puzzle took and which idioms were solved, with their clues.
TEST_F(PlayTest, TheCompletedPopupShowsTheTimeAndTheSolvedIdioms) {
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  // Two seconds of play give the timer a value above zero, so the popup's time differs from that
  // of a puzzle just opened.
  app().RunFor(2);
  SolveActivePuzzleWithKeyboard();
  auto& c = controller();
  ASSERT_TRUE(c.activeCrossword->completed);
  app().RunFor(0.5f);
  // A missing label gives "?", so the search below fails with a readable message instead of
  // reading an empty optional.
  const std::string time = app().LabelText("Canvas/CompletedPopup/Box/Time").value_or("?");
  EXPECT_NE(time.find(engine::ToUtf8(CrosswordUtilities::FormateCompleteTime(c.activeCrossword->timer))), std::string::npos)
      << time;
  // One row per word, across words first.
  const std::string idioms = app().LabelText("Canvas/CompletedPopup/Box/Idioms/IdiomRow(Clone)[0]/Text").value_or("?") +
                             "\n" +
                             app().LabelText("Canvas/CompletedPopup/Box/Idioms/IdiomRow(Clone)[1]/Text").value_or("?");
  // Position 0 of the joined text is the start of the first row, so this checks the order as well
  // as the word. The other three searches accept any position.
  EXPECT_EQ(idioms.find("CAT"), 0u) << idioms;
  EXPECT_NE(idioms.find("Small pet that purrs"), std::string::npos) << idioms;
  EXPECT_NE(idioms.find("CAR"), std::string::npos) << idioms;
  EXPECT_NE(idioms.find("Vehicle with four wheels"), std::string::npos) << idioms;
}

TEST_F(PlayTest, BestTimeAndSolvedCountCountAFirstSolutionOnce) {
  StartWithSection({LatinPuzzleText(), LatinPuzzleText()});
  OpenPuzzle(0, 0);
  app().RunFor(3);
  SolveActivePuzzleWithKeyboard();
  auto& c = controller();
  ASSERT_TRUE(c.activeCrossword->completed);
  // This is the time of the faster solution, after about three seconds of play; the second run
  // waits six.
  float first = c.savedCompletedTimes[u"latin_0"];
  EXPECT_EQ(c.savedCompletedCount[u"latin"], 1);
  // Solve it again more slowly: the time and the count stay.
  app().Tap("Canvas/CompletedPopup/Box/BackButton");
  WaitForSlides();
  // The popup's back button has led to the sections screen, so the puzzle's own button is tapped
  // directly instead of going through OpenPuzzle again.
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 0)));
  WaitForSlides();
  app().RunFor(6);
  SolveActivePuzzleWithKeyboard();
  // Exact comparison of floats is right here: the stored value must not be touched at all, so not
  // even a rounding difference is allowed.
  EXPECT_EQ(c.savedCompletedTimes[u"latin_0"], first);
  EXPECT_EQ(c.savedCompletedCount[u"latin"], 1);
}

TEST_F(PlayTest, NextAfterTheLastPuzzleOpensTheFirstOfTheFirstSection) {
  StartWithSection({LatinPuzzleText(), LatinPuzzleText()});
  // Index 1 is the last puzzle of the only section, so the next one wraps round to index 0 of the
  // same section.
  OpenPuzzle(0, 1);
  SolveActivePuzzleWithKeyboard();
  app().RunFor(0.5f);
  ASSERT_TRUE(app().Tap("Canvas/CompletedPopup/Box/NextButton"));
  // There is no wait for the slide: the tap itself already changes the active puzzle.
  EXPECT_EQ(controller().activeCrossword->levelIndex, 0);
}

TEST_F(PlayTest, ProgressFileHasTheExactFormAndLoadsBack) {
  // A decimal-comma language (scripts/deps.sh generates it): the test means nothing without it.
  struct NumericLocale {
    std::string saved;
    // setlocale with a null name only asks for the current setting. The answer is copied into a
    // string, because a later call may overwrite the text it points to.
    NumericLocale() {
      const char* old = std::setlocale(LC_NUMERIC, nullptr);
      saved = old ? old : "C";
    }
    // The locale belongs to the whole process. Restoring it in a destructor covers the ASSERT
    // lines too, which leave the test early and would otherwise hand the comma to the tests that
    // follow.
    ~NumericLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
  } guard;
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
      << "the locale de_DE.UTF-8 is missing: run scripts/deps.sh";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  StartWithSection({LatinPuzzleText()});
  OpenPuzzle(0, 0);
  auto& c = controller();
  TapCell(0, 0);
  ASSERT_TRUE(TapKey(u'C'));
  ASSERT_TRUE(TapKey(u'A'));
  // 75.5 is exact in binary, so its text is predictable, and it has a fraction: a writer that
  // followed the locale would put "75,5" and break the JSON.
  c.activeCrossword->timer = 75.5f;
  c.numCrosswordsStarted = 1;
  // Pausing writes the progress file. No frame runs after the timer is set, so the value is saved
  // just as given.
  app().runtime().SetApplicationPaused(true);
  app().runtime().SetApplicationPaused(false);
  // The letters are stored as triplets of row, column and character: "0,0,c" and "0,1,a". Empty
  // cells are left out, so (0,2) does not appear.
  EXPECT_EQ(ReadSaveFile(),
            "{\"numCrosswordsStarted\":1,\"savedCrosswords\":[{\"key\":\"latin_0\",\"showIncorrect\":false,"
            "\"timer\":75.5,\"completed\":false,\"sectionUniqueId\":\"latin\",\"levelIndex\":0,"
            "\"setCharacters\":\"0,0,c,0,1,a\"}],\"savedCompletedCount\":[],\"savedCompletedTimes\":[],"
            "\"savedActiveCrosswordKey\":\"latin_0\"}");
  // The earlier locale returns before the file is loaded. The guard sets it once more at the end,
  // which changes nothing.
  std::setlocale(LC_NUMERIC, guard.saved.c_str());
  Restart();
  auto& again = controller();
  ASSERT_TRUE(again.savedCrosswords.count(u"latin_0"));
  auto puzzle = again.savedCrosswords[u"latin_0"];
  EXPECT_EQ(puzzle->cells[0][0].setCharacter, u'c');
  EXPECT_EQ(puzzle->cells[0][1].setCharacter, u'a');
  EXPECT_FLOAT_EQ(puzzle->timer, 75.5f);
  EXPECT_EQ(app().ActiveInHierarchy(MainScreen("ContinueButton")), true);
  app().Tap(MainScreen("ContinueButton"));
  WaitForSlides();
  // This compares the objects, not their contents: continuing must use the very puzzle in the
  // table, or later letters would go into a copy that is not saved.
  EXPECT_EQ(again.activeCrossword, puzzle);
}

TEST_F(PlayTest, AFirstStartWithoutAFileSavesEmptyTablesWhenPaused) {
  StartWithSection({LatinPuzzleText()});
  app().runtime().SetApplicationPaused(true);
  // Every key is written even when its table is empty, and the text is compared whole, so the
  // order of the keys counts too.
  EXPECT_EQ(ReadSaveFile(),
            "{\"numCrosswordsStarted\":0,\"savedCrosswords\":[],\"savedCompletedCount\":[],\"savedCompletedTimes\":[],"
            "\"savedActiveCrosswordKey\":\"\"}");
}

TEST_F(PlayTest, ADamagedProgressFileIsKeptAsideAndTheGameStartsAfresh) {
  StartWithSection({LatinPuzzleText()});
  // The capture must exist before the restart, because the message is logged while the game loads.
  engine::LogCapture log;
  // The text breaks off inside a key. The temporary stream closes at the end of the statement, so
  // the whole text is on disk before the game starts and reads it.
  Restart([&] { std::ofstream(dataDir() / "save_data.json") << "{\"numCrosswordsStarted\":3,\"savedCross"; });
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "save_data.json.damaged-1"));
  // The 3 stands before the break, yet it is not picked out: a file that does not parse counts for
  // nothing.
  EXPECT_EQ(controller().numCrosswordsStarted, 0);
}

TEST_F(PlayTest, SavedEntriesThatCannotBeRebuiltAreSkippedAndTheRestLoads) {
  StartWithSection({LatinPuzzleText()});
  Restart([&] {
    // The first entry names a section that does not exist. In the second, only the triplet 0,0,c
    // can be used: 9,9 lies outside the grid and 1,1 is a block. One bad triplet must not cost the
    // puzzle its good letters.
    std::ofstream(dataDir() / "save_data.json")
        << "{\"numCrosswordsStarted\":2,\"savedCrosswords\":["
           "{\"key\":\"gone_0\",\"sectionUniqueId\":\"gone\",\"levelIndex\":0,\"setCharacters\":\"\"},"
           "{\"key\":\"latin_0\",\"showIncorrect\":true,\"timer\":4,\"sectionUniqueId\":\"latin\",\"levelIndex\":0,"
           "\"setCharacters\":\"0,0,c,9,9,x,1,1,z\"}],\"savedCompletedTimes\":[{\"key\":\"latin_0\",\"time\":12.5}]}";
  });
  auto& c = controller();
  EXPECT_EQ(c.numCrosswordsStarted, 2);
  EXPECT_FALSE(c.savedCrosswords.count(u"gone_0"));
  ASSERT_TRUE(c.savedCrosswords.count(u"latin_0"));
  auto p = c.savedCrosswords[u"latin_0"];
  // The file says true, but showing mistakes is not carried over to a new start.
  EXPECT_FALSE(p->showIncorrect);
  EXPECT_EQ(p->cells[0][0].setCharacter, u'c');
  EXPECT_EQ(p->cells[1][1].setCharacter, 0);  // a block keeps no character
  // The time loads although the file has no table of counts at all; a missing table is read as an
  // empty one.
  EXPECT_FLOAT_EQ(c.savedCompletedTimes[u"latin_0"], 12.5f);
  EXPECT_TRUE(c.savedCompletedCount.empty());
}

TEST_F(PlayTest, APuzzleThatCannotBeParsedShowsAsUnavailable) {
  engine::LogCapture log;
  StartWithSection({LatinPuzzleText(), "Broken\n4\n0\t0\n"});
  app().Tap(MainScreen("PlayButton"));
  WaitForSlides();
  EXPECT_EQ(app().ActiveInHierarchy(PuzzleButton(0, 1) + "/Unavailable"), true);
  EXPECT_TRUE(log.Contains("level_1.txt"));
  // The button does take the tap, which is what this asserts. It opens nothing, and the sections
  // screen stays up, so the next puzzle can be tapped without a wait.
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 1)));
  EXPECT_FALSE(controller().activeCrossword);
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 0)));
  EXPECT_TRUE(controller().activeCrossword);
}

TEST_F(PlayTest, LockedPuzzlesOpenOneByOneAsPuzzlesAreSolved) {
  std::vector<std::string> eight(8, LatinPuzzleText());
  StartWithSection(eight);
  app().Tap(MainScreen("PlayButton"));
  WaitForSlides();
  // Page 0 holds puzzles 1-6, all open for a new player.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(app().ActiveInHierarchy(PuzzleButton(0, i) + "/Locked"), false) << i;
  app().Tap(SectionsScreen("SectionsScroll/Viewport/Content/SectionUI(Clone)/RightArrow"));
  WaitForSlides();
  // PuzzleButton counts within the page on show, so after the arrow index 0 means puzzle 7, not
  // puzzle 1.
  EXPECT_EQ(app().ActiveInHierarchy(PuzzleButton(0, 0) + "/Locked"), true);  // puzzle 7
  EXPECT_EQ(app().ActiveInHierarchy(PuzzleButton(0, 1) + "/Locked"), true);  // puzzle 8
  app().Tap(SectionsScreen("SectionsScroll/Viewport/Content/SectionUI(Clone)/LeftArrow"));
  WaitForSlides();
  // The first page must be back for index 2 to mean puzzle 3. A puzzle from the middle is solved
  // to show that the number of solved puzzles matters, not their order.
  ASSERT_TRUE(app().Tap(PuzzleButton(0, 2)));
  WaitForSlides();
  SolveActivePuzzleWithKeyboard();
  app().Tap("Canvas/CompletedPopup/Box/BackButton");
  WaitForSlides();
  app().Tap(SectionsScreen("SectionsScroll/Viewport/Content/SectionUI(Clone)/RightArrow"));
  WaitForSlides();
  // Six puzzles are open from the start and each solved one adds another: 6 + 1 = 7, so puzzle 7
  // is open and puzzle 8 still waits.
  EXPECT_EQ(app().ActiveInHierarchy(PuzzleButton(0, 0) + "/Locked"), false);
  EXPECT_EQ(app().ActiveInHierarchy(PuzzleButton(0, 1) + "/Locked"), true);
}

TEST_F(PlayTest, PageArrowsAreIgnoredWhileAPageSlides) {
  // With six puzzles to a page, 13 fill pages of 6, 6 and 1, so the page offset runs from 0 to 2.
  std::vector<std::string> many(13, LatinPuzzleText());
  StartWithSection(many);
  app().Tap(MainScreen("PlayButton"));
  WaitForSlides();
  auto& c = controller();
  std::string right = SectionsScreen("SectionsScroll/Viewport/Content/SectionUI(Clone)/RightArrow");
  app().Tap(right);
  app().Tap(right);  // still sliding: ignored
  WaitForSlides();
  // Had the second tap counted, the offset would be 2 here.
  EXPECT_EQ(c.sectionUIs[0]->IndexOffset, 1);
  app().Tap(right);
  WaitForSlides();
  EXPECT_EQ(c.sectionUIs[0]->IndexOffset, 2);  // the last page holds puzzle 13 alone
  // On the last page the arrow does nothing: it neither wraps to page 0 nor opens an empty page.
  app().Tap(right);
  WaitForSlides();
  EXPECT_EQ(c.sectionUIs[0]->IndexOffset, 2);
}

TEST_F(PlayTest, OpeningPuzzlesMakesNoNewGridCellsOrClueRows) {
  StartShipped();
  auto& c = controller();
  size_t cells = c.gridCellPool->size(), rows = c.clueListItemUIPool->size();
  for (int i = 0; i < 4; ++i) {
    // A failed ASSERT inside the helper returns only from the helper. This macro ends the test as
    // well, so the taps below do not run on the wrong screen.
    ASSERT_NO_FATAL_FAILURE(OpenPuzzle(0, i));
    app().Tap(GameScreen("TopBar/BackButton"));
    WaitForSlides();
    // Two steps back, from the game to the sections and then to the main screen, put each round at
    // the same starting point.
    app().Tap(SectionsScreen("TopBar/BackButton"));
    WaitForSlides();
  }
  // Equal sizes mean that puzzles of different shapes were all served from the cells and rows made
  // at the start.
  EXPECT_EQ(c.gridCellPool->size(), cells);
  EXPECT_EQ(c.clueListItemUIPool->size(), rows);
  // Reopening a puzzle whose keyboard the pools have seen makes no objects at all.
  size_t before = app().runtime().objectsCreated();
  OpenPuzzle(0, 0);
  EXPECT_EQ(app().runtime().objectsCreated(), before);
}

}  // namespace
}  // namespace CrosswordGame::testing


namespace CrosswordGame::testing {
namespace {

TEST_F(PlayTest, LeavingButtonsOpenTheStorePagesAndMissingScenesKeepThePlayerHere) {
  StartShipped();
  app().Tap(MainScreen("RateButton"));
  app().Tap(MainScreen("MoreButton"));
  // The count is asserted before the list is indexed, since reading a missing element would crash
  // the test.
  ASSERT_EQ(app().system().openedUrls.size(), 2u);
  EXPECT_EQ(app().system().openedUrls[0], controller().rateUrl);
  EXPECT_EQ(app().system().openedUrls[1], controller().moreUrl);
  // rfind with position 0 can match only at the very start, so a result of 0 means the address
  // begins with this prefix.
  EXPECT_EQ(controller().rateUrl.rfind("https://", 0), 0u);
  engine::LogCapture log;
  app().Tap(MainScreen("WordGridButton"));  // the word-grid scene is not part of the program yet
  // The scene change is given two frames to be carried out and to fail before the log and the
  // active scene are checked.
  app().Frames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No scene named 'tilefind'"));
  EXPECT_EQ(app().runtime().activeSceneName(), "Main");
  app().Tap(MainScreen("ExitButton"));
  EXPECT_TRUE(app().runtime().quitRequested());
}

}  // namespace
}  // namespace CrosswordGame::testing
