#pragma once
// Plays the active puzzle of the scene "Main" to its end as a player would: taps each word's
// first cell, switches direction with the clue bar's button when needed, and taps the
// on-screen keys of the answer's characters. Used by tests, the content checker and scripts.
#include <string>

#include "games/crossword/game/keyboard.h"
#include "games/crossword/model/crossword_model.h"

namespace engine::testing {
class Driver;
}

namespace CrosswordGame {

class CrosswordController;

// Taps the grid cell at (row, col) of the active puzzle.
bool TapGridCell(engine::testing::Driver& app, CrosswordController& controller, Pos cell);
// Taps the on-screen key of a character (Latin letters match either case).
bool TapKeyboardKey(engine::testing::Driver& app, CrosswordController& controller, char16_t character);
// Taps the close or backspace key.
bool TapSpecialKeyboardKey(engine::testing::Driver& app, CrosswordController& controller, Keyboard::KeyId id);
// Enters every answer. False, with the reason in `problem`, when a key is missing or the
// puzzle does not end completed.
bool PlayActivePuzzle(engine::testing::Driver& app, CrosswordController& controller, std::string* problem = nullptr);

}  // namespace CrosswordGame
