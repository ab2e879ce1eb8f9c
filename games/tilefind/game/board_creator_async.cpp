// Board creation on a worker thread, handed back on the main thread by a WorkerBehaviour.
#include "engine/core/runtime.h"
#include "games/tavolin/utilities/worker_behaviour.h"
#include "games/tilefind/game/board_creator.h"
#include "games/tilefind/game/board_creator_worker.h"

namespace Tavolin::Tilefind {

void BoardCreator::CreateBoardAsync(engine::Runtime& runtime, const std::vector<engine::Text>& words,
                                    int32_t preferredRows, int32_t preferredCols, FinishedCallback finished) {
  CreateBoardAsync(runtime, words, preferredRows, preferredCols, 0, std::move(finished));
}

void BoardCreator::CreateBoardAsync(engine::Runtime& runtime, const std::vector<engine::Text>& words,
                                    int32_t preferredRows, int32_t preferredCols, int32_t seed,
                                    FinishedCallback finished) {
  auto worker = std::make_shared<BoardCreatorWorker>();
  worker->Words = words;  // the thread works on its own copy
  worker->Rows = preferredRows;
  worker->Cols = preferredCols;
  worker->Seed = seed;
  WorkerBehaviour::StartWorker(runtime, worker, [finished = std::move(finished)](Worker& w) {
    auto& done = static_cast<BoardCreatorWorker&>(w);
    if (finished) finished(std::move(done.FinishedBoardDada));
  });
}

}  // namespace Tavolin::Tilefind
