#pragma once
// Base of every background job: runs Begin, then DoWork until Stop is called, on a thread of its
// own, and reports through Stopped (polled by the main thread) and OnStopped (called on the
// worker thread). The flags are read and written under stopLock, the progress under progressLock.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class Runtime;
}

namespace Tavolin {

class Worker;

// Worker threads still to be joined: finished ones are joined whenever a new one starts, the
// rest by JoinAll or when the registry goes; the registry's end first asks its workers to stop,
// so a long job checking Stopping ends with its runtime instead of holding it up. Each runtime
// has its own (Of), so that no search outlives the runtime whose log it writes to and two
// runtimes never wait on each other's.
class WorkerThreads {
 public:
  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() {
    StopAll();
    JoinAll();
  }

  // The runtime's registry.
  static WorkerThreads& Of(engine::Runtime& runtime);
  // Marks a job in flight with the registry's runtime while the handle lives (none without one);
  // letting it go also queues an empty call for the main thread, so that a script letting the
  // work end steps the frame in which the job's owner finds it stopped.
  std::shared_ptr<void> HoldWork();

  // `worker`, when given, is the job the thread runs (asked to stop by StopAll).
  void Add(std::thread thread, std::shared_ptr<bool> done, std::shared_ptr<std::mutex> doneLock,
           std::weak_ptr<Worker> worker = {});
  // Blocks until every thread added so far has ended.
  void JoinAll();
  // Calls Stop on every worker still running.
  void StopAll();

 private:
  struct Entry {
    std::thread thread;
    std::shared_ptr<bool> done;
    std::shared_ptr<std::mutex> doneLock;
    std::weak_ptr<Worker> worker;
  };
  std::mutex mutex_;
  std::vector<Entry> threads_;
  engine::Runtime* runtime_ = nullptr;
};

class Worker : public std::enable_shared_from_this<Worker> {
 public:
  Worker() = default;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  virtual ~Worker() = default;

  virtual void DoWork() = 0;
  virtual void Begin() = 0;
  // Starts a new thread running Run, joined through `threads`. The worker must be owned by a
  // std::shared_ptr; the thread keeps it alive until Run returns.
  virtual void StartWorker(WorkerThreads& threads);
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

  // Blocks until every worker thread the runtime started so far has ended (tests, benchmarks).
  static void WaitForAll(engine::Runtime& runtime);

 protected:
  std::mutex stopLock;
  std::mutex progressLock;
  bool stopping = false;
  bool stopped = false;
  float progress = 0;
};

}  // namespace Tavolin
