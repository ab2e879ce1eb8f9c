/*
 * Checks the worker loop, its end by Stop or by an exception, and the hand-over to the main
 * thread. Tests first wait for the worker threads and then step frames, so the results do not
 * depend on thread timing.
 */
#include "games/tavolin/utilities/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "games/tavolin/utilities/worker_behaviour.h"

namespace Tavolin {
namespace {

// Stops itself in its third pass. Its fields have no lock, so a test reads them only after joining
// the thread.
class CountingWorker : public Worker {
 public:
  void Begin() override { begun = true; }
  void DoWork() override {
    if (++passes == 3) Stop();
  }
  bool begun = false;
  int passes = 0;
};

class ThrowingWorker : public Worker {
 public:
  void Begin() override {}
  void DoWork() override { throw std::runtime_error("boom"); }
};

TEST(Worker, RunsBeginThenWorkUntilStopped) {
  auto w = std::make_shared<CountingWorker>();
  // Atomic because OnStopped runs on the worker thread.
  std::atomic<int> stoppedCalls{0};
  w->OnStopped = [&] { ++stoppedCalls; };
  // This registry belongs to no runtime, so HoldWork returns null and the job runs without a hold.
  WorkerThreads threads;
  w->StartWorker(threads);
  threads.JoinAll();
  EXPECT_TRUE(w->begun);
  EXPECT_EQ(w->passes, 3);
  EXPECT_TRUE(w->Stopping());
  EXPECT_TRUE(w->Stopped());
  EXPECT_EQ(stoppedCalls.load(), 1);
}

TEST(Worker, ProgressIsKeptUnderItsLock) {
  // A worker on the stack is enough here: only StartWorker needs a shared_ptr owner.
  CountingWorker w;
  EXPECT_EQ(w.Progress(), 0.f);
  w.SetProgress(0.5f);
  EXPECT_EQ(w.Progress(), 0.5f);
}

TEST(Worker, ExceptionStillEndsStoppedAndReachesTheCallback) {
  engine::testing::TestApp app;
  engine::LogCapture log;
  bool called = false;
  WorkerBehaviour::StartWorker(app.runtime(), std::make_shared<ThrowingWorker>(), [&](Worker& w) {
    called = true;
    EXPECT_TRUE(w.Stopped());
  });
  // After this wait the job has certainly stopped, so a single frame is enough for the callback.
  Worker::WaitForAll(app.runtime());
  app.Frame();
  EXPECT_TRUE(called);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Worker] The background job stopped with an error: boom"));
}

TEST(WorkerBehaviour, CallsBackOnceThenDestroysItsObject) {
  engine::testing::TestApp app;
  int calls = 0;
  WorkerBehaviour& b = WorkerBehaviour::StartWorker(app.runtime(), std::make_shared<CountingWorker>(),
                                                    [&](Worker&) { ++calls; });
  EXPECT_EQ(b.object().name(), "worker");
  Worker::WaitForAll(app.runtime());
  // More frames than the hand-over needs, so a second callback would show up in the count.
  app.Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(app.runtime().Find("worker"), nullptr);
}

TEST(WorkerBehaviour, RunOnAnExistingBehaviour) {
  engine::testing::TestApp app;
  auto& b = app.runtime().CreateObject("jobs").AddComponent<WorkerBehaviour>();
  // The Ref can be tested after the behaviour is destroyed, which the plain reference cannot.
  engine::Ref<WorkerBehaviour> ref(&b);
  bool called = false;
  b.Run(std::make_shared<CountingWorker>(), [&](Worker&) { called = true; });
  Worker::WaitForAll(app.runtime());
  app.Frame();
  EXPECT_TRUE(called);
  EXPECT_FALSE(ref);  // it goes with its object once the job is handed over
}

TEST(WorkerThreads, EachRuntimeJoinsOnlyItsOwnWorkers) {
  // A worker that runs until told: waiting on one runtime must not wait on the other's.
  class UntilStopped : public Worker {
   public:
    void Begin() override {}
    void DoWork() override { std::this_thread::yield(); }
  };
  engine::testing::TestApp a, b;
  // Kept in a local so that the test can still query and stop the worker while its thread runs.
  auto endless = std::make_shared<UntilStopped>();
  WorkerBehaviour::StartWorker(b.runtime(), endless, [](Worker&) {});
  bool called = false;
  WorkerBehaviour::StartWorker(a.runtime(), std::make_shared<CountingWorker>(), [&](Worker&) { called = true; });
  Worker::WaitForAll(a.runtime());  // returns although b's worker still runs
  a.Frame();
  EXPECT_TRUE(called);
  EXPECT_FALSE(endless->Stopped());
  // Without this the next wait would never return, since the job ends only when told to.
  endless->Stop();
  Worker::WaitForAll(b.runtime());
  EXPECT_TRUE(endless->Stopped());
}

}  // namespace
}  // namespace Tavolin
