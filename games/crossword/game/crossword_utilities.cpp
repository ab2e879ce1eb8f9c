/*
 * Turns elapsed seconds into a clock text and draws a crossword's grid as a square picture.
 * CreateCrosswordIcon first fits a whole number of pixels per cell into the wanted size, then
 * paints border, grid lines and cells into an image of the resulting size. The border, line and
 * cell drawing all go through FillBlock and share the same offsets, so a change to the spacing in
 * one place must be made in the others too.
 */
#include "games/crossword/game/crossword_utilities.h"

#include <cmath>
#include <string>

namespace CrosswordGame {

engine::Text CrosswordUtilities::FormateCompleteTime(float time) {
  // Whole seconds within one day (days are dropped), computed in floating point so that any
  // input is safe: not a number, infinite, negative or huge values read as no time.
  double t = static_cast<double>(time);
  long long total = 0;
  // The range test comes before the cast because converting a double outside the range of long
  // long is undefined; 9.2e18 lies just below that limit. 90000 seconds leaves 3600 and reads as
  // "1:00:00".
  if (std::isfinite(t) && t > 0 && t < 9.2e18) total = static_cast<long long>(std::floor(t)) % 86400;
  int hours = static_cast<int>((total / 3600) % 24);
  int minutes = static_cast<int>((total / 60) % 60);
  int seconds = static_cast<int>(total % 60);
  std::string out;
  // Hours appear only when there are some, and minutes are padded only behind hours: 65 gives
  // "1:05", 3725 gives "1:02:05".
  if (hours > 0) out += std::to_string(hours) + ":";
  if (hours > 0 && minutes <= 9) out += "0";
  out += std::to_string(minutes) + ":";
  if (seconds < 10) out += "0";
  out += std::to_string(seconds);
  return engine::ToUtf16(out);
}

// A width or height of zero or less paints nothing, so a zero line size is harmless here.
void CrosswordUtilities::FillBlock(engine::Picture& image, int startX, int startY, int w, int h, engine::Color colour) {
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) image.SetPixel(startX + i, startY + j, colour);
}

void CrosswordUtilities::FillBorder(engine::Picture& image, int lineSize, engine::Color colour) {
  int w = image.width(), h = image.height();
  FillBlock(image, 0, 0, w, lineSize, colour);
  FillBlock(image, 0, h - lineSize, w, lineSize, colour);
  FillBlock(image, 0, 0, lineSize, h, colour);
  FillBlock(image, w - lineSize, 0, lineSize, h, colour);
}

void CrosswordUtilities::FillGridLines(engine::Picture& image, int gridSize, int lineSize, engine::Color colour,
                                       int blockSize, bool includeBorder, int borderLineSize) {
  int b = includeBorder ? borderLineSize : 0;
  int w = image.width(), h = image.height();
  for (int k = 1; k <= gridSize - 1; ++k) {
    // Line k follows k cells and k - 1 earlier lines. With a border of 2, cells of 17 and lines of
    // 2, the first two lines start at 21 - 2 = 19 and 38.
    int at = b + k * blockSize + (k - 1) * lineSize;
    FillBlock(image, at, b, lineSize, h - 2 * b, colour);
    FillBlock(image, b, at, w - 2 * b, lineSize, colour);
  }
}

std::shared_ptr<engine::Picture> CrosswordUtilities::CreateCrosswordIcon(const Crossword& c, int32_t preferredSize,
                                                                         engine::Color normalCellColor,
                                                                         engine::Color blockCellColor, bool includeBorder,
                                                                         int32_t borderLineSize,
                                                                         engine::Color borderLineColor,
                                                                         bool includeGridLine, int32_t gridLineSize,
                                                                         engine::Color gridLineColor) {
  int n = c.size;
  if (n <= 0) {
    auto none = engine::Picture::Create(1, 1, "crossword_icon");
    none->SetSampling(engine::Picture::Sampling::Nearest);
    return none;
  }
  int lines = includeGridLine ? (n - 1) * gridLineSize : 0;
  int border = includeBorder ? 2 * borderLineSize : 0;
  // Rounds down so that the picture does not outgrow the wanted size: 100 pixels for 5 cells with
  // lines and border of 2 leaves 88, so cells are 17 and the side is 97, not 100.
  int blockSize = static_cast<int>(std::floor(static_cast<double>(preferredSize - lines - border) / n));
  // When lines and border use up the room, cells still get one pixel and the side may exceed
  // preferredSize.
  if (blockSize < 1) blockSize = 1;
  int side = n * blockSize + border + lines;
  auto image = engine::Picture::Create(side, side, "crossword_icon");
  image->SetSampling(engine::Picture::Sampling::Nearest);  // sharp cell edges at any size
  if (includeBorder) FillBorder(*image, borderLineSize, borderLineColor);
  if (includeGridLine) FillGridLines(*image, n, gridLineSize, gridLineColor, blockSize, includeBorder, borderLineSize);
  int b = includeBorder ? borderLineSize : 0;
  int g = includeGridLine ? gridLineSize : 0;
  for (int r = 0; r < n; ++r)
    for (int col = 0; col < n; ++col) {
      // A cell absent from the model's rows is drawn as a normal cell instead of being read out of
      // bounds.
      bool block = r < static_cast<int>(c.cells.size()) && col < static_cast<int>(c.cells[r].size()) && c.cells[r][col].isBlock;
      FillBlock(*image, b + col * (blockSize + g), b + r * (blockSize + g), blockSize, blockSize,
                block ? blockCellColor : normalCellColor);
    }
  image->Commit();
  return image;
}

}  // namespace CrosswordGame
