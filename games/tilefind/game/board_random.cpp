/*
 * Passes a seed other than 0 on to the core generator.
 */
#include "games/tilefind/game/board_random.h"

namespace Tavolin::Tilefind {

BoardRandom::BoardRandom(int32_t seed) {
  if (seed != 0) random_.Seed(static_cast<uint32_t>(seed));
}

}  // namespace Tavolin::Tilefind
