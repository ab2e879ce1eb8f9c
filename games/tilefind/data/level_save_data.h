#pragma once
// The progress of one started level, with the board in play.
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "engine/core/text.h"
#include "games/tilefind/data/board_data.h"

namespace Tavolin::Tilefind {

struct LevelSaveData {
  std::set<engine::Text> foundLevelWords;
  std::set<engine::Text> foundExtraWords;
  // Per level word: index of the last letter revealed by the letter hint / marked by the tile hint.
  std::map<engine::Text, int32_t> letterHints;
  std::map<engine::Text, int32_t> tileHints;
  std::optional<BoardData> boardData;
};

}  // namespace Tavolin::Tilefind
