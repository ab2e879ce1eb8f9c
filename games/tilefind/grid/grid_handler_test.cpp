// The board of letter tiles, driven as a player would.
#include "games/tilefind/grid/grid_handler.h"

#include <gtest/gtest.h>

namespace Tavolin::Tilefind {
namespace {

TEST(GridHandlerTest, StartsWithNoBoardAndNoTrace) {
  GridHandler grid;
  EXPECT_EQ(grid.selectState(), SelectState::None);
  EXPECT_EQ(grid.numTilesMoving(), 0);
}

}  // namespace
}  // namespace Tavolin::Tilefind
