#pragma once
// One cell of the board: its place, its letter (0 when empty) and the tile standing on it.
// A cell is blank exactly when it has no letter and no tile.
#include <cstdint>

#include "engine/core/ref.h"

namespace Tavolin::Tilefind {

class GridLetterTile;

struct GridCell {
  int32_t row = 0;
  int32_t col = 0;
  char16_t letter = 0;
  bool isBlank = true;
  engine::Ref<GridLetterTile> letterTile;
};

}  // namespace Tavolin::Tilefind
