/*
 * Keeps tasks in a map sorted by due time and a rising number, and runs the front one once the
 * clock has reached it. Schedule and AdvanceClock change the shared state under its mutex and wake
 * the loop in Run; without a thread, AdvanceClock runs the due tasks itself. Both ways go through
 * RunFirst, which lets go of the lock so that a task can call back in.
 */
#include "engine/ads/ads_thread.h"

#include <algorithm>

namespace engine::ads {

AdsThread::AdsThread(bool ownThread) : s_(std::make_shared<State>()) {
  if (ownThread) thread_ = std::thread([s = s_] { Run(s); });
}

bool AdsThread::OnThisThread() const {
  // With no thread there is no id to compare, so a running task is the sign.
  if (!thread_.joinable()) {
    std::lock_guard lock(s_->mutex);
    return s_->running;
  }
  return std::this_thread::get_id() == thread_.get_id();
}

void AdsThread::RunDueTasks() {
  std::unique_lock lock(s_->mutex);
  if (s_->running) return;
  while (!s_->stopping && s_->HasDueTask()) RunFirst(*s_, lock);
}

void AdsThread::RunFirst(State& s, std::unique_lock<std::mutex>& lock) {
  // Taken out of the map under the lock, so a Stop during the task cannot destroy the function
  // being run.
  auto node = s.tasks.extract(s.tasks.begin());
  s.running = true;
  lock.unlock();
  node.mapped()();
  node.mapped() = nullptr;  // release what the task captured before taking the lock again
  lock.lock();
  s.running = false;
}

AdsThread::~AdsThread() { Stop(); }

void AdsThread::Schedule(double delaySeconds, std::function<void()> task) {
  {
    std::lock_guard lock(s_->mutex);
    if (s_->stopping) return;
    // Two tasks given a delay of 1 at clock 3 get keys (4, 1) and (4, 2) and run in that order. A
    // negative delay counts as 0.
    s_->tasks.emplace(std::make_pair(s_->now + (delaySeconds > 0 ? delaySeconds : 0), ++s_->order), std::move(task));
  }
  s_->wake.notify_all();
}

void AdsThread::AdvanceClock(double seconds) {
  if (!thread_.joinable()) {
    if (seconds > 0) {
      std::lock_guard lock(s_->mutex);
      s_->now += seconds;
    }
    // Also reached for an advance of 0, which is how zero-delay tasks get run without a thread.
    RunDueTasks();
    return;
  }
  if (!(seconds > 0)) return;
  {
    std::lock_guard lock(s_->mutex);
    s_->now += seconds;
  }
  s_->wake.notify_all();
}

double AdsThread::Now() const {
  std::lock_guard lock(s_->mutex);
  return s_->now;
}

double AdsThread::SecondsUntilNextTask() const {
  std::lock_guard lock(s_->mutex);
  if (s_->tasks.empty()) return 1e9;
  return std::max(0.0, s_->tasks.begin()->first.first - s_->now);
}

size_t AdsThread::PendingCount() const {
  std::lock_guard lock(s_->mutex);
  return s_->tasks.size();
}

bool AdsThread::Busy() const {
  std::lock_guard lock(s_->mutex);
  return !s_->stopping && (s_->running || s_->HasDueTask());
}

void AdsThread::WaitIdle() {
  // A task waiting here would wait for itself to end.
  if (OnThisThread()) return;
  if (!thread_.joinable()) {
    RunDueTasks();
    return;
  }
  std::unique_lock lock(s_->mutex);
  s_->idle.wait(lock, [this] { return s_->stopping || (!s_->running && !s_->HasDueTask()); });
}

void AdsThread::Stop() {
  std::map<std::pair<double, uint64_t>, std::function<void()>> dropped;
  {
    std::lock_guard lock(s_->mutex);
    s_->stopping = true;
    dropped.swap(s_->tasks);
  }
  s_->wake.notify_all();
  s_->idle.notify_all();
  if (thread_.joinable()) {
    // A thread cannot join itself, so a Stop from inside a task lets it go; Run then sees
    // `stopping` and leaves its loop.
    if (OnThisThread()) thread_.detach();
    else thread_.join();
  }
  // The dropped tasks' captured state is released here, outside the lock.
}

void AdsThread::Run(std::shared_ptr<State> s) {
  std::unique_lock lock(s->mutex);
  for (;;) {
    s->wake.wait(lock, [&] { return s->stopping || s->HasDueTask(); });
    if (s->stopping) break;
    RunFirst(*s, lock);
    // Waiters are woken only when nothing more is due, not between two due tasks.
    if (!s->HasDueTask()) s->idle.notify_all();
  }
  s->running = false;
  s->idle.notify_all();
}

}  // namespace engine::ads
