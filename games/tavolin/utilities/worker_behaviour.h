#pragma once
// Hands a background job's end to the main thread: every frame it checks its worker, and once
// the worker has stopped (and at the earliest in the frame after it was started) it calls the
// callback with the worker, forgets it and destroys its own object.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "games/tavolin/utilities/worker.h"

namespace engine {
class Runtime;
}

namespace Tavolin {

class WorkerBehaviour : public engine::ComponentOf<WorkerBehaviour> {
 public:
  static constexpr const char* kTypeName = "WorkerBehaviour";
  using FinishedCallback = std::function<void(Worker&)>;

  WorkerBehaviour() = default;
  // A copy carries no job: a job belongs to one object.
  WorkerBehaviour(const WorkerBehaviour& other) : ComponentOf(other) {}

  // Creates a scene object named "worker" carrying a WorkerBehaviour with both, then starts the worker.
  static WorkerBehaviour& StartWorker(engine::Runtime& runtime, std::shared_ptr<Worker> worker,
                                      FinishedCallback finishedCallback);
  // The same on this existing behaviour.
  void Run(std::shared_ptr<Worker> worker, FinishedCallback finishedCallback);

  void OnFrame() override;

  std::shared_ptr<Worker> worker;
  FinishedCallback finishedCallback;

 private:
  uint64_t startFrame_ = 0;
};

}  // namespace Tavolin
