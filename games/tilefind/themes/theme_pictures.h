#pragma once
// The pictures of the daily gift and the hint gifts, drawn by our own code into the picture
// library: "gift_base", "gift_lid", "hint_letter", "hint_tile", "hint_shuffle". Once per
// process; later calls do nothing. Main thread only.
#include <string>

namespace Tavolin::Tilefind {

void RegisterThemePictures();

// The picture that stands for a background piece in lists ("cloud" for "CloudImage"...); empty
// for a piece without one.
std::string PieceListPicture(const std::string& pieceName);

}  // namespace Tavolin::Tilefind
