/*
 * Runs jobs on their own threads and keeps a list, per runtime, of the threads to join.
 * Worker::StartWorker starts a thread around Run and gives it to WorkerThreads::Add with a flag
 * the thread sets last; Add joins threads whose flag is set, JoinAll the rest. Stopping is
 * cooperative: Stop sets a flag that Run reads between DoWork calls.
 */
#include "games/tavolin/utilities/worker.h"

#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/threads.h"

namespace Tavolin {

WorkerThreads& WorkerThreads::Of(engine::Runtime& runtime) {
  WorkerThreads& threads = runtime.State<WorkerThreads>();
  threads.runtime_ = &runtime;
  return threads;
}

std::shared_ptr<void> WorkerThreads::HoldWork() {
  if (!runtime_) return nullptr;
  engine::Runtime* runtime = runtime_;
  std::shared_ptr<void> held = runtime->HoldBackgroundWork();
  // The pointer is null but still counts its owners, so the deleter runs when the last copy goes.
  // The empty call is queued before the hold is released, so there is no moment with neither.
  return std::shared_ptr<void>(nullptr, [runtime, held](void*) mutable {
    runtime->PostToMainThread([] {});
    held.reset();
  });
}

void WorkerThreads::Add(std::thread t, std::shared_ptr<bool> done, std::shared_ptr<std::mutex> doneLock,
                        std::weak_ptr<Worker> worker) {
  std::lock_guard lock(mutex_);
  for (auto it = threads_.begin(); it != threads_.end();) {
    bool finished;
    {
      std::lock_guard l(*it->doneLock);
      finished = *it->done;
    }
    if (finished) {
      // Setting the flag is the thread's last step, so this join hardly waits.
      it->thread.join();
      it = threads_.erase(it);
    } else {
      ++it;
    }
  }
  threads_.push_back({std::move(t), std::move(done), std::move(doneLock), std::move(worker)});
}

void WorkerThreads::StopAll() {
  std::lock_guard lock(mutex_);
  for (Entry& e : threads_)
    if (std::shared_ptr<Worker> w = e.worker.lock()) w->Stop();
}

void WorkerThreads::JoinAll() {
  std::vector<Entry> all;
  {
    std::lock_guard lock(mutex_);
    // The entries are taken out under the lock and joined outside it, so another thread can call
    // Add meanwhile; threads added after the swap are not waited for.
    all.swap(threads_);
  }
  for (Entry& e : all) e.thread.join();
}

void Worker::StartWorker(WorkerThreads& threads) {
  std::shared_ptr<Worker> self = shared_from_this();
  if constexpr (!engine::kHaveThreads) {
    // No threads (the web build): the job runs to its end here; its owner finds it stopped at
    // its next poll, as it would a thread's.
    (void)threads;
    self->Run();
    return;
  }
  auto done = std::make_shared<bool>(false);
  auto doneLock = std::make_shared<std::mutex>();
  std::thread t([self, done, doneLock, held = threads.HoldWork()]() mutable {
    self->Run();
    // The thread gives up its share of the worker, then the hold, and only then reports done. Run
    // has set stopped by this point, so the frame queued by the hold finds the job stopped.
    self.reset();
    held.reset();
    std::lock_guard lock(*doneLock);
    *done = true;
  });
  threads.Add(std::move(t), std::move(done), std::move(doneLock), weak_from_this());
}

void Worker::Run() {
  try {
    Begin();
    while (!Stopping()) DoWork();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[Worker] The background job stopped with an error: ") + e.what());
  } catch (...) {
    engine::Log::Error("[Worker] The background job stopped with an error");
  }
  SetStopped();
}

void Worker::SetStopped() {
  {
    std::lock_guard lock(stopLock);
    stopped = true;
  }
  // Called outside stopLock, so the callback may call Stopped or Stop without deadlocking.
  if (OnStopped) OnStopped();
}

void Worker::Stop() {
  std::lock_guard lock(stopLock);
  stopping = true;
}

bool Worker::Stopping() {
  std::lock_guard lock(stopLock);
  return stopping;
}

bool Worker::Stopped() {
  std::lock_guard lock(stopLock);
  return stopped;
}

float Worker::Progress() {
  std::lock_guard lock(progressLock);
  return progress;
}

void Worker::SetProgress(float value) {
  std::lock_guard lock(progressLock);
  progress = value;
}

void Worker::WaitForAll(engine::Runtime& runtime) { WorkerThreads::Of(runtime).JoinAll(); }

}  // namespace Tavolin
