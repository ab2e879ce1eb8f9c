#pragma once
// Base of every background job: runs Begin, then DoWork until Stop is called, on a thread of its
// own, and reports through Stopped (polled by the main thread) and OnStopped (called on the
// worker thread). The flags are read and written under stopLock, the progress under progressLock.
#include <functional>
#include <memory>
#include <mutex>

namespace Tavolin {

class Worker : public std::enable_shared_from_this<Worker> {
 public:
  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  virtual ~Worker() = default;

  virtual void DoWork() = 0;
  virtual void Begin() = 0;
  // Starts a new thread running Run. The worker must be owned by a std::shared_ptr; the thread
  // keeps it alive until Run returns.
  virtual void StartWorker();
  virtual void SetStopped();

  void Stop();
  // Begin, then DoWork while not stopping; SetStopped at the end, also when they throw.
  void Run();
  bool Stopping();
  bool Stopped();
  float Progress();
  void SetProgress(float value);

  // Called on the worker thread once the worker has stopped.
  std::function<void()> OnStopped;

  // Blocks until every worker thread started so far has ended (tests, benchmarks, shutdown).
  static void WaitForAll();

 protected:
  std::mutex stopLock;
  std::mutex progressLock;
  bool stopping = false;
  bool stopped = false;
  float progress = 0;
};

}  // namespace Tavolin
