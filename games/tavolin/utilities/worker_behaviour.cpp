/*
 * Run stores the worker, the callback and the current frame number, then starts the worker;
 * OnFrame polls it and hands over the result.
 */
#include "games/tavolin/utilities/worker_behaviour.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace Tavolin {

WorkerBehaviour& WorkerBehaviour::StartWorker(engine::Runtime& runtime, std::shared_ptr<Worker> worker,
                                              FinishedCallback finishedCallback) {
  engine::SceneObject& object = runtime.CreateObject("worker");
  WorkerBehaviour& behaviour = object.AddComponent<WorkerBehaviour>();
  behaviour.Run(std::move(worker), std::move(finishedCallback));
  return behaviour;
}

void WorkerBehaviour::Run(std::shared_ptr<Worker> w, FinishedCallback callback) {
  worker = std::move(w);
  finishedCallback = std::move(callback);
  startFrame_ = runtime().time().frameCount;
  if (worker) worker->StartWorker(WorkerThreads::Of(runtime()));
}

void WorkerBehaviour::OnFrame() {
  // A job started in frame 5 is reported in frame 6 at the earliest, even when StartWorker ran it
  // to its end at once.
  if (!worker || runtime().time().frameCount <= startFrame_ || !worker->Stopped()) return;
  // Both members are emptied before the callback runs, so a job is handed over once; the local
  // pointer keeps the worker alive during the call.
  std::shared_ptr<Worker> done = std::move(worker);
  worker.reset();
  FinishedCallback callback = std::move(finishedCallback);
  finishedCallback = nullptr;
  if (callback) callback(*done);
  runtime().Destroy(object());
}

}  // namespace Tavolin
