/*
 * Passes the stored inputs to Create, lets a stop request end the search, then stops itself.
 */
#include "games/tilefind/game/board_creator_worker.h"

#include "games/tilefind/game/board_creator.h"

namespace Tavolin::Tilefind {

void BoardCreatorWorker::DoWork() {
  FinishedBoardDada = BoardCreator::Create(Words, Rows, Cols, Seed, nullptr, [this] { return Stopping(); });
  Stop();
}

}  // namespace Tavolin::Tilefind
