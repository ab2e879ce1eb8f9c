#pragma once
// The on-screen keyboard characters of each shipped puzzle: rows separated by single spaces.
#include <cstdint>
#include <optional>

#include "engine/core/text.h"

namespace CrosswordGame {

// The Latin keyboard given to puzzles of any section outside the table.
engine::TextView FallbackKeyboardText();

// True for "section_1", "section_2" and "section_3", the sections the table covers.
bool IsKeyboardTableSection(engine::TextView sectionUniqueId);

// The keyboard text for a puzzle:
//  - a table section and level 0..24: that level's text;
//  - a table section and any other level: none (the keyboard keeps the characters it had);
//  - any other section: FallbackKeyboardText().
std::optional<engine::Text> KeyboardTextFor(engine::TextView sectionUniqueId, int32_t levelIndex);

}  // namespace CrosswordGame
