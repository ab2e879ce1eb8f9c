#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the runtime.
//
//   Routine Controller::LevelUp(float delay) {
//     co_await WaitSeconds(delay);       // scaled time; stops while the time scale is 0
//     co_await NextFrame();
//     co_await WaitEndOfFrame();
//     co_await WaitFixedStep();
//     co_await WaitUntil([this] { return ready; });
//     co_await otherRoutineHandle;       // until that routine has finished
//   }
#include "engine/core/coroutine_support.h"
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Routine };

struct RoutineState;

// What a suspended routine waits for.
struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;               // for Seconds/RealSeconds: the duration asked for
  double deadline = 0;              // set by the scheduler when the routine suspends
  uint64_t sinceFrame = 0;          // frame in which the wait began
  std::function<bool()> condition;  // for Until
  std::shared_ptr<RoutineState> other;
};

// Shared between a running routine and its handles.
struct RoutineState {
  std::coroutine_handle<> handle;
  WaitRequest wait;
  bool finished = false;
  bool stopped = false;
  bool running = false;  // inside resume right now
  const void* owner = nullptr;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object() {
      state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      return Routine(state);
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  Routine(Routine&&) = default;
  Routine& operator=(Routine&&) = default;
  Routine(const Routine&) = delete;
  ~Routine();

  std::shared_ptr<RoutineState> Release() { return std::move(state_); }
  bool valid() const { return state_ != nullptr; }

 private:
  std::shared_ptr<RoutineState> state_;
};

// A started routine. Empty when the start failed.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool valid() const { return state_ != nullptr; }
  bool running() const { return state_ && !state_->finished && !state_->stopped; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

  // co_await handle: waits until the routine has finished or was stopped.
  bool await_ready() const { return !running(); }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {}

 private:
  std::shared_ptr<RoutineState> state_;
};

// Awaitables. They record the wait in the routine's state; the runtime resumes the routine.
struct WaitAwaitable {
  WaitRequest request;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const {}
};

WaitAwaitable NextFrame();
WaitAwaitable WaitSeconds(double scaledSeconds);
WaitAwaitable WaitRealSeconds(double seconds);
WaitAwaitable WaitEndOfFrame();
WaitAwaitable WaitFixedStep();
WaitAwaitable WaitUntil(std::function<bool()> condition);

}  // namespace engine
