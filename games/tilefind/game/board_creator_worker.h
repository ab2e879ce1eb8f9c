#pragma once
// The background job of one board creation: runs BoardCreator::Create once with its own copy of
// the words and keeps the result for the main thread.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/text.h"
#include "games/tavolin/utilities/worker.h"
#include "games/tilefind/data/board_data.h"

namespace Tavolin::Tilefind {

class BoardCreatorWorker : public Worker {
 public:
  void Begin() override {}
  void DoWork() override;

  std::vector<engine::Text> Words;
  int32_t Rows = 0;
  int32_t Cols = 0;
  int32_t Seed = 0;
  // Written on the worker thread before it stops; read on the main thread once Stopped is true.
  std::optional<BoardData> FinishedBoardDada;
};

}  // namespace Tavolin::Tilefind
