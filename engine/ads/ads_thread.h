#pragma once
// The ads layer's own thread. Tasks are due on the layer's clock, which the layer's owner
// advances (each frame, by the frame's real time), so load delays and ad durations follow
// the frames in the window and in headless runs alike. Due tasks run on this thread in order
// of their due time, then of scheduling. Without a thread of its own (the web build, or a test
// asking for it) the tasks run on the caller's thread as the clock advances past them.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/threads.h"

namespace engine::ads {

class AdsThread {
 public:
  explicit AdsThread(bool ownThread = kHaveThreads);
  ~AdsThread();
  AdsThread(const AdsThread&) = delete;
  AdsThread& operator=(const AdsThread&) = delete;

  // Runs `task` on the ads thread once the clock has advanced `delaySeconds` from now
  // (0: as soon as the thread gets to it). Dropped after Stop.
  void Schedule(double delaySeconds, std::function<void()> task);
  void AdvanceClock(double seconds);
  double Now() const;
  // Clock seconds until the next pending task is due (0: one is due now); a large number when
  // none is pending.
  double SecondsUntilNextTask() const;
  // Blocks until no task is due and none is running (tests and the end of a run).
  void WaitIdle();
  // Drops the pending tasks and ends the thread; no task runs after it returns.
  void Stop();
  // True on the ads thread (without one: while a task runs).
  bool OnThisThread() const;
  size_t PendingCount() const;
  // A task is due or running (on the thread).
  bool Busy() const;

 private:
  // Shared with the thread, so a thread left running by a Stop from inside a task (the last
  // owner let go there) still has it.
  struct State {
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::map<std::pair<double, uint64_t>, std::function<void()>> tasks;
    uint64_t order = 0;
    double now = 0;
    bool stopping = false;
    bool running = false;
    bool HasDueTask() const { return !tasks.empty() && tasks.begin()->first.first <= now; }
  };
  static void Run(std::shared_ptr<State> s);
  // Without a thread: runs the due tasks here, in order (not again from inside a task).
  void RunDueTasks();
  // Runs the earliest task with the lock let go meanwhile (held on entry and on return).
  static void RunFirst(State& s, std::unique_lock<std::mutex>& lock);

  std::shared_ptr<State> s_;
  std::thread thread_;
};

}  // namespace engine::ads
