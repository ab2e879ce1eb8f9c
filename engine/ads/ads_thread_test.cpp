/*
 * Checks the order, waiting and stopping of tasks, with a thread and without. The clock moves only
 * through AdvanceClock, so no test sleeps: each advance makes a known set of tasks due and
 * WaitIdle lets the thread finish them. Results written on the ads thread are kept under a mutex
 * or in atomics, which the threadless test does not need.
 */
#include "engine/ads/ads_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::ads {
namespace {

TEST(AdsThread, RunsTasksOnItsOwnThreadInOrderOfDueTimeThenScheduling) {
  AdsThread thread;
  std::mutex m;
  std::vector<int> order;
  std::vector<std::thread::id> ids;
  auto record = [&](int n) {
    return [&, n] {
      std::lock_guard lock(m);
      order.push_back(n);
      ids.push_back(std::this_thread::get_id());
    };
  };
  // Scheduled out of order on purpose; each number is the task's expected place in the run.
  thread.Schedule(2, record(3));
  thread.Schedule(1, record(1));
  thread.Schedule(1, record(2));
  thread.Schedule(0, record(0));
  thread.WaitIdle();
  {
    std::lock_guard lock(m);
    EXPECT_EQ(order, (std::vector<int>{0}));  // the others wait for the clock
  }
  // Makes both tasks with delay 1 due at once, so only the order of scheduling separates them.
  thread.AdvanceClock(1);
  thread.WaitIdle();
  thread.AdvanceClock(1);
  thread.WaitIdle();
  std::lock_guard lock(m);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  for (auto id : ids) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(AdsThread, TaskScheduledByATaskIsWaitedForWhenDue) {
  AdsThread thread;
  std::atomic<int> runs{0};
  thread.Schedule(0, [&] {
    ++runs;
    // Added while the outer task still counts as running, so WaitIdle finds no idle moment between
    // the two.
    thread.Schedule(0, [&] { ++runs; });
  });
  thread.WaitIdle();
  EXPECT_EQ(runs.load(), 2);
  EXPECT_EQ(thread.PendingCount(), 0u);
}

TEST(AdsThread, StopDropsPendingTasksAndRefusesNewOnes) {
  std::atomic<int> runs{0};
  auto owned = std::make_shared<int>(1);
  {
    AdsThread thread;
    thread.Schedule(5, [&runs, owned] { ++runs; });
    thread.Stop();
    // Would be due at once if it were accepted.
    thread.Schedule(0, [&] { ++runs; });
    thread.AdvanceClock(10);
    EXPECT_EQ(thread.PendingCount(), 0u);
  }
  EXPECT_EQ(runs.load(), 0);
  EXPECT_EQ(owned.use_count(), 1);  // what the dropped task held was released
}

TEST(AdsThread, StopFromInsideATaskDoesNotDeadlock) {
  auto thread = std::make_unique<AdsThread>();
  std::atomic<bool> done{false};
  AdsThread* raw = thread.get();
  raw->Schedule(0, [raw, &done] {
    raw->Stop();
    // Set after Stop has returned, so the main thread cannot destroy the object while Stop is
    // still using it.
    done = true;
  });
  while (!done) std::this_thread::yield();
  // The destructor calls Stop a second time, which finds no thread left to join.
  thread.reset();
  SUCCEED();
}

// The web build has no threads: the tasks run on the caller's thread as the clock passes them,
// in the same order, and a task's own zero-delay task runs in that same advance.
TEST(AdsThread, WithoutAThreadTasksRunOnTheCallerAsTheClockAdvances) {
  AdsThread thread(false);
  std::vector<int> order;
  std::vector<std::thread::id> ids;
  auto record = [&](int n) {
    return [&, n] {
      order.push_back(n);
      ids.push_back(std::this_thread::get_id());
      EXPECT_TRUE(thread.OnThisThread());
    };
  };
  thread.Schedule(2, record(3));
  thread.Schedule(1, record(1));
  thread.Schedule(1, record(2));
  thread.Schedule(0, [&] {
    record(0)();
    thread.Schedule(0, record(10));
  });
  EXPECT_TRUE(order.empty());  // nothing runs inside Schedule
  EXPECT_FALSE(thread.OnThisThread());
  // Advancing by 0 is enough to run what is already due, including the task added on the way.
  thread.AdvanceClock(0);
  EXPECT_EQ(order, (std::vector<int>{0, 10}));
  thread.AdvanceClock(1);
  EXPECT_EQ(order, (std::vector<int>{0, 10, 1, 2}));
  // Returns although a task is pending, since that one is not due: it is set for 2 and the clock
  // stands at 1.
  thread.WaitIdle();
  EXPECT_EQ(thread.PendingCount(), 1u);
  EXPECT_DOUBLE_EQ(thread.SecondsUntilNextTask(), 1);
  thread.Stop();
  // Passes the due time of the remaining task, which Stop has dropped.
  thread.AdvanceClock(5);
  EXPECT_EQ(order, (std::vector<int>{0, 10, 1, 2}));
  for (auto id : ids) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace engine::ads
