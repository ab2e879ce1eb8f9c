/*
 * Exercises the hand-over of calls from other threads to the main thread, by wrapping handlers
 * with OnMainThread or posting straight to the runtime. Other threads call the handler,
 * app.Frame() on the test's thread drains the queue, and Receiver notes the value, thread and
 * frame of each call. Its plain vectors need no lock because only queued calls, run inside a
 * frame, touch them. Most tests join the sender before the frame that should deliver, so the
 * outcome does not depend on timing.
 */
#include "engine/core/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/ads/ads_thread.h"
#include "engine/testing/test_app.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Records, on the main thread only, what was handed to it.
class Receiver : public ComponentOf<Receiver> {
 public:
  static constexpr const char* kTypeName = "Receiver";
  std::vector<int> got;
  std::vector<std::thread::id> threads;
  uint64_t lastFrame = 0;
  void Take(int n) {
    got.push_back(n);
    threads.push_back(std::this_thread::get_id());
    lastFrame = runtime().time().frameCount;
  }
};

// Runs a piece of work inside its frame (keeps the main thread busy there).
class Busy : public ComponentOf<Busy> {
 public:
  static constexpr const char* kTypeName = "Busy";
  // Runs once: OnFrame empties it before calling, so later frames find nothing to do.
  std::function<void()> work;
  void OnFrame() override {
    if (work) std::exchange(work, nullptr)();
  }
};

class HandOverTest : public ::testing::Test {
 protected:
  engine::testing::TestApp app;
  // Built from app, so it must stay declared after it.
  Receiver& receiver = app.runtime().CreateObject("Receiver").AddComponent<Receiver>();
};

TEST_F(HandOverTest, CallsFromOtherThreadsRunOnTheMainThreadInArrivalOrder) {
  // The argument type is spelled out because a lambda's parameters cannot be deduced into Args.
  auto handler = OnMainThread<int>(receiver, [this](int n) { receiver.Take(n); });
  // Sender t sends t * 200 + i, so each number tells who sent it and when: sender 2 sends 400 to
  // 599.
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([handler, t] {
      for (int i = 0; i < kEach; ++i) handler(t * kEach + i);
    });
  // Frames run while the senders are still sending.
  for (int i = 0; i < 5; ++i) app.Frame();
  for (auto& s : senders) s.join();
  // All senders are done, so this frame delivers whatever the earlier five did not.
  app.Frame();
  ASSERT_EQ(receiver.got.size(), static_cast<size_t>(kThreads * kEach));
  for (auto id : receiver.threads) EXPECT_EQ(id, std::this_thread::get_id());
  // Each sender's calls keep their order.
  std::vector<int> next(kThreads, 0);
  // Senders may interleave freely; only the order within each is checked. For example 437 gives
  // sender 2 and position 37, which must be the next one expected from it.
  for (int n : receiver.got) {
    int t = n / kEach;
    EXPECT_EQ(n % kEach, next[t]) << "sender " << t;
    next[t] = n % kEach + 1;
  }
}

// Busy holds the main thread inside its frame until the ads thread has queued its call, which
// fixes the order of events without sleeping.
TEST_F(HandOverTest, CallArrivingWhileAFrameIsBusyRunsAtTheNextFrame) {
  ads::AdsThread adsThread;
  auto handler = OnMainThread<int>(receiver, [this](int n) { receiver.Take(n); });
  std::atomic<bool> delivered{false};
  auto& busy = app.runtime().CreateObject("Busy").AddComponent<Busy>();
  app.Frame();  // Busy starts
  uint64_t busyFrame = 0;
  busy.work = [&] {
    busyFrame = app.runtime().time().frameCount;
    // The captured locals outlive this task because the work below spins until delivered is set.
    adsThread.Schedule(0, [&] {
      handler(7);
      delivered = true;
    });
    while (!delivered) std::this_thread::yield();
    EXPECT_TRUE(receiver.got.empty());  // not run on the ads thread, nor inside this frame
  };
  app.Frame();
  // The busy frame has ended and still has not run the call; the next one must.
  EXPECT_TRUE(receiver.got.empty());
  app.Frame();
  ASSERT_EQ(receiver.got, (std::vector<int>{7}));
  EXPECT_EQ(receiver.lastFrame, busyFrame + 1);
}

TEST_F(HandOverTest, CallsForADestroyedOwnerAreDropped) {
  std::vector<int> calls;
  auto handler = OnMainThread<int>(receiver, [&calls](int n) { calls.push_back(n); });
  // Queued while the receiver is alive, and run because it still is when the next frame starts.
  std::thread([handler] { handler(1); }).join();
  app.runtime().Destroy(receiver.object());
  app.Frame();  // the call runs at the start of the frame; the receiver goes at its end
  // The handler itself stays callable after its owner has gone; the queued call finds the owner
  // dead and does nothing.
  std::thread([handler] { handler(2); }).join();
  app.Frame();
  EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(HandOverTest, ArgumentsAreCopiedForTheMainThread) {
  std::vector<std::string> seen;
  // Args is a reference here, so this checks that the queue stores a decayed copy, not a reference
  // to the sender's string.
  auto handler = OnMainThread<const std::string&>(receiver, [&](const std::string& s) { seen.push_back(s); });
  std::thread([handler] {
    std::string temporary = "from the ads thread";
    handler(temporary);
    temporary.assign("changed after the call");
  }).join();
  app.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"from the ads thread"}));
}

TEST_F(HandOverTest, AnActionMayQueueAnotherWhichRunsAtTheNextFrame) {
  std::vector<uint64_t> frames;
  Runtime& rt = app.runtime();
  // Posting from inside a queued action must neither deadlock nor run the new action in the same
  // frame, which could keep a frame from ending.
  rt.PostToMainThread([&] {
    frames.push_back(rt.time().frameCount);
    rt.PostToMainThread([&] { frames.push_back(rt.time().frameCount); });  // the queue is not locked here
  });
  app.Frame();
  ASSERT_EQ(frames.size(), 1u);
  app.Frame();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(HandOverTest, EveryExceptionOfAnActionIsCaughtAndTheQueueGoesOn) {
  LogCapture log;
  std::vector<int> ran;
  Runtime& rt = app.runtime();
  // Two failing actions come before a good one, so the 3 in ran shows that neither stopped the
  // queue.
  rt.PostToMainThread([] { throw std::runtime_error("broken answer"); });
  rt.PostToMainThread([] { throw 42; });  // not a std::exception
  rt.PostToMainThread([&] { ran.push_back(3); });
  app.Frame();
  EXPECT_EQ(ran, (std::vector<int>{3}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Runtime] Main-thread call threw: broken answer"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Runtime] Main-thread call threw an unknown exception"));
}

}  // namespace
}  // namespace engine
