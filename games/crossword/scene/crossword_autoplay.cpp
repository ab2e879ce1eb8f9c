/*
 * Drives the crossword through its visible widgets: cells and keys are looked up in the
 * controller, and the centre of their screen rectangle is tapped through the test driver.
 * PlayActivePuzzle strings these taps together, first for the across words and then for the down
 * words, and reads the controller's selection back before typing. It needs an open puzzle and a
 * keyboard whose keys stand below its container.
 */
#include "games/crossword/scene/crossword_autoplay.h"

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/testing/driver.h"
#include "engine/ui/ui_rect.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/game/keyboard.h"

namespace CrosswordGame {
namespace {
// The first shown key below `root` that `match` accepts.
KeyboardButton* FindKey(engine::SceneObject& root, const std::function<bool(const KeyboardButton&)>& match) {
  for (auto* k : root.GetComponents<KeyboardButton>())
    if (match(*k)) return k;
  // Depth first: keys on an object itself win over those below it. Switched-off subtrees are
  // skipped, but `root` itself is not tested.
  for (auto& ch : root.children()) {
    if (!ch->ActiveInHierarchy()) continue;
    if (auto* k = FindKey(*ch, match)) return k;
  }
  return nullptr;
}

bool TapFirstKey(engine::testing::Driver& app, CrosswordController& c,
                 const std::function<bool(const KeyboardButton&)>& match) {
  Keyboard* kb = c.keyboard.get();
  if (!kb || !kb->keyboardContainer) return false;
  KeyboardButton* key = FindKey(*kb->keyboardContainer, match);
  return key && app.TapAt(key->object().rect().ScreenRect().center());
}
}  // namespace

bool TapGridCell(engine::testing::Driver& app, CrosswordController& c, Pos cell) {
  if (cell.rowIndex < 0 || cell.rowIndex >= static_cast<int>(c.gridCells.size())) return false;
  auto& row = c.gridCells[cell.rowIndex];
  // The column is checked against this row's own length, and an empty entry counts as no cell.
  if (cell.colIndex < 0 || cell.colIndex >= static_cast<int>(row.size()) || !row[cell.colIndex]) return false;
  return app.TapAt(row[cell.colIndex]->object().rect().ScreenRect().center());
}

bool TapKeyboardKey(engine::testing::Driver& app, CrosswordController& c, char16_t character) {
  return TapFirstKey(app, c, [character](const KeyboardButton& k) {
    return k.keyId == Keyboard::KeyId::Character && engine::ToLowerUnit(k.character) == engine::ToLowerUnit(character);
  });
}

bool TapSpecialKeyboardKey(engine::testing::Driver& app, CrosswordController& c, Keyboard::KeyId id) {
  return TapFirstKey(app, c, [id](const KeyboardButton& k) { return k.keyId == id; });
}

bool PlayActivePuzzle(engine::testing::Driver& app, CrosswordController& c, std::string* problem) {
  auto fail = [&](const std::string& why) {
    if (problem) *problem = why;
    return false;
  };
  CrosswordPtr puzzle = c.activeCrossword;
  if (!puzzle) return fail("no puzzle is open");
  for (int pass = 0; pass < 2 && !puzzle->completed; ++pass) {
    Direction wanted = pass == 0 ? Direction::Across : Direction::Down;
    for (auto& row : puzzle->cells)
      for (auto& cell : row) {
        if (puzzle->completed || cell.isBlock) continue;
        Pos start = pass == 0 ? cell.acrossStartPos : cell.downStartPos;
        Pos end = pass == 0 ? cell.acrossEndPos : cell.downEndPos;
        // A word is entered from its first cell: one spanning columns 2 to 5 is taken up at column
        // 2 and passed over at 3, 4 and 5. A run of one cell is no word.
        if (!(start == cell.thisPos) || start == end) continue;
        // The tap's result is not read here, as the selection test below covers a missed tap too.
        TapGridCell(app, c, start);
        if (c.selectedDirection != wanted) c.OnSwitchDirectionsButtonClicked();
        if (!c.selectedCellPos || !(*c.selectedCellPos == start) || c.selectedDirection != wanted)
          return fail("the word at row " + std::to_string(start.rowIndex) + ", column " +
                      std::to_string(start.colIndex) + " cannot be selected");
        Pos p = start;
        // Only the first cell was tapped, so typing counts on the selection moving on by itself
        // while `p` follows along. The limit ends the loop if `end` is never met.
        for (int guard = 0; guard < 64; ++guard) {
          char16_t ch = puzzle->cells[p.rowIndex][p.colIndex].correctCharacter;
          if (!TapKeyboardKey(app, c, ch))
            return fail("the keyboard has no key for " + engine::ToUtf8(engine::Text(1, ch)));
          if (puzzle->completed || p == end) break;
          if (pass == 0) ++p.colIndex;
          else ++p.rowIndex;
        }
      }
  }
  if (!puzzle->completed) return fail("the puzzle is not completed after entering every answer");
  return true;
}

}  // namespace CrosswordGame
