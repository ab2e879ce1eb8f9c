/*
 * Declares stateless drawing and formatting functions together with a settings struct that bundles
 * the icon's options. The settings overload unpacks the struct into the long parameter list, so
 * both ways of asking for an icon give the same picture.
 */
#pragma once
// Crossword helpers: time texts and the small grid pictures on puzzle buttons.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/ui/picture.h"
#include "games/crossword/model/crossword_model.h"

namespace CrosswordGame {

struct CrosswordIconSettings {
  // A target, not the exact side. With these defaults a 15 x 15 grid leaves 68 pixels for cells,
  // so each is 4 wide and the side is 92.
  int32_t preferredSize = 100;
  engine::Color normalCellColor{1, 1, 1, 1};
  engine::Color blockCellColor{0, 0, 0, 1};
  // When off, the border takes no room and its size and colour are ignored; includeGridLine works
  // the same way.
  bool includeBorder = true;
  int32_t borderLineSize = 2;
  engine::Color borderLineColor{0, 0, 0, 1};
  bool includeGridLine = true;
  int32_t gridLineSize = 2;
  engine::Color gridLineColor{0.5f, 0.5f, 0.5f, 1};
};

struct CrosswordUtilities {
  // "0:05", "1:05", "1:02:05", "10:00:00".
  static engine::Text FormateCompleteTime(float time);

  static std::shared_ptr<engine::Picture> CreateCrosswordIcon(const Crossword& crossword, int32_t preferredSize,
                                                              engine::Color normalCellColor, engine::Color blockCellColor,
                                                              bool includeBorder, int32_t borderLineSize,
                                                              engine::Color borderLineColor, bool includeGridLine,
                                                              int32_t gridLineSize, engine::Color gridLineColor);
  // Arguments are passed by position, so swapping two neighbouring colours would still compile.
  static std::shared_ptr<engine::Picture> CreateCrosswordIcon(const Crossword& c, const CrosswordIconSettings& s) {
    return CreateCrosswordIcon(c, s.preferredSize, s.normalCellColor, s.blockCellColor, s.includeBorder, s.borderLineSize,
                               s.borderLineColor, s.includeGridLine, s.gridLineSize, s.gridLineColor);
  }
  // Coordinates: x right from the left edge, y down from the top edge.
  static void FillBlock(engine::Picture& image, int startX, int startY, int blockWidth, int blockHeight, engine::Color colour);
  static void FillBorder(engine::Picture& image, int lineSize, engine::Color colour);
  // Draws gridSize - 1 lines each way; blockSize must be the cell size used for painting the
  // cells, or lines and cells drift apart.
  static void FillGridLines(engine::Picture& image, int gridSize, int lineSize, engine::Color colour, int blockSize,
                            bool includeBorder, int borderLineSize);
};

}  // namespace CrosswordGame
