/*
 * Runs coroutines from one wait to the next. Resume publishes the routine in t_current and lets it
 * run; an awaitable it suspends on writes a request into its state, which Resume then stamps with
 * the frame and any deadline. The phase methods later pick out the routines whose request is due.
 * The clocks must be set before a phase, since deadlines and frame checks are measured against
 * them. Stopping a routine in the middle of its own resume only marks it, and its coroutine frame
 * is destroyed after control comes back.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {
namespace {
// The routine being resumed right now on this thread (awaitables record their wait in it).
thread_local RoutineState* t_current = nullptr;
}  // namespace

// Ends only this routine: the exception is logged and swallowed, then the coroutine reaches its
// final suspend and counts as finished, so routines waiting for it go on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("[Routine] Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("[Routine] Routine stopped by an unknown exception");
  }
}

// Release empties state_, so a routine handed to the scheduler leaves nothing to destroy here.
Routine::~Routine() {
  // A routine that was never started still owns its coroutine frame.
  if (state_ && state_->handle) {
    state_->handle.destroy();
    state_->handle = nullptr;
  }
}

void WaitAwaitable::await_suspend(std::coroutine_handle<>) {
  if (t_current) t_current->wait = request;
}

void RoutineHandle::await_suspend(std::coroutine_handle<>) {
  if (t_current) {
    WaitRequest w;
    w.kind = WaitKind::Routine;
    // Sharing the state keeps the finished and stopped flags readable after the other routine's
    // coroutine frame is gone.
    w.other = state_;
    t_current->wait = std::move(w);
  }
}

WaitAwaitable NextFrame() { return {WaitRequest{WaitKind::NextFrame}}; }
WaitAwaitable WaitSeconds(double s) {
  WaitRequest w{WaitKind::Seconds};
  w.seconds = s;
  return {w};
}
WaitAwaitable WaitRealSeconds(double s) {
  WaitRequest w{WaitKind::RealSeconds};
  w.seconds = s;
  return {w};
}
WaitAwaitable WaitEndOfFrame() { return {WaitRequest{WaitKind::EndOfFrame}}; }
WaitAwaitable WaitFixedStep() { return {WaitRequest{WaitKind::FixedStep}}; }
WaitAwaitable WaitUntil(std::function<bool()> condition) {
  WaitRequest w{WaitKind::Until};
  w.condition = std::move(condition);
  return {w};
}

// --- Scheduler -------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine, const void* owner) {
  auto state = routine.Release();
  if (!state) return nullptr;
  state->owner = owner;
  // Listed before its first run, so code in that first stretch can already stop it by owner.
  routines_.push_back(state);
  Resume(state);
  return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->finished || state->stopped || !state->handle || state->running) return;
  // Starting a routine inside another nests resumes; restoring the previous one lets the outer
  // routine record its next wait in its own state.
  RoutineState* previous = t_current;
  t_current = state.get();
  state->wait = WaitRequest{};
  state->running = true;
  ++depth_;
  state->handle.resume();
  --depth_;
  state->running = false;
  t_current = previous;
  if (state->finished || state->handle.done()) {
    state->finished = true;
    Finish(state);
    return;
  }
  // The routine was stopped during its own resume, when Finish had to leave the coroutine frame
  // alone.
  if (state->stopped) {
    Finish(state);
    return;
  }
  WaitRequest& w = state->wait;
  // Deadlines count from the clock at suspension: at scaled time 2.0, a wait of 0.5 is due at 2.5.
  w.sinceFrame = frame_;
  if (w.kind == WaitKind::Seconds) w.deadline = scaledTime_ + w.seconds;
  if (w.kind == WaitKind::RealSeconds) w.deadline = realTime_ + w.seconds;
  if (w.kind == WaitKind::None) w.kind = WaitKind::NextFrame;  // a bare suspension waits a frame
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  if (state->running) return;  // destroyed when its resume returns
  if (state->handle) {
    state->handle.destroy();
    state->handle = nullptr;
  }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->finished || state->stopped) return;
  // Marked before the coroutine frame is destroyed, so a destructor that stops the same routine
  // again returns early.
  state->stopped = true;
  Finish(state);
}

void RoutineScheduler::StopOwnedBy(const void* owner) {
  // Copy: stopping destroys coroutine frames, whose destructors may start or stop routines.
  auto snapshot = routines_;
  for (auto& s : snapshot)
    if (s->owner == owner) Stop(s);
  Compact();
}

void RoutineScheduler::StopAll() {
  auto snapshot = routines_;
  for (auto& s : snapshot) Stop(s);
  // A routine running now outlives this through the pointer its resumer holds.
  routines_.clear();
}

void RoutineScheduler::Compact() {
  if (depth_ > 0) return;
  std::erase_if(routines_, [](const auto& s) { return s->finished || s->stopped; });
}

template <typename Pred>
void RoutineScheduler::ResumeWhere(Pred ready) {
  // Resumed routines may start others and grow the list; the copy keeps the loop valid and leaves
  // newcomers for a later pass.
  auto snapshot = routines_;
  for (auto& s : snapshot) {
    // Checked at each turn, because a routine resumed earlier in this pass may have stopped this
    // one.
    if (s->finished || s->stopped || s->running) continue;
    if (ready(*s)) Resume(s);
  }
  Compact();
}

void RoutineScheduler::ResumeFramePhase() {
  // The frame test keeps even a wait of zero seconds begun in frame 10 from ending before frame
  // 11. Conditions and routine waits have no such test, so a waiter listed after its target can go
  // on in the same pass.
  ResumeWhere([this](RoutineState& s) {
    const WaitRequest& w = s.wait;
    switch (w.kind) {
      case WaitKind::NextFrame: return w.sinceFrame < frame_;
      case WaitKind::Seconds: return scaledTime_ >= w.deadline && w.sinceFrame < frame_;
      case WaitKind::RealSeconds: return realTime_ >= w.deadline && w.sinceFrame < frame_;
      case WaitKind::Until: return !w.condition || w.condition();
      case WaitKind::Routine: return !w.other || w.other->finished || w.other->stopped;
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeFixedPhase() {
  // No frame test, because one frame may hold several fixed steps.
  ResumeWhere([](RoutineState& s) { return s.wait.kind == WaitKind::FixedStep; });
}

void RoutineScheduler::ResumeEndOfFramePhase() {
  // A wait begun earlier in this same frame is already due, unlike a next-frame wait.
  ResumeWhere([this](RoutineState& s) { return s.wait.kind == WaitKind::EndOfFrame && s.wait.sinceFrame <= frame_; });
}

double RoutineScheduler::SecondsUntilDue(double timeScale, double cap) const {
  double due = cap;
  for (const auto& s : routines_) {
    if (s->finished || s->stopped) continue;
    const WaitRequest& w = s->wait;
    switch (w.kind) {
      case WaitKind::Seconds:
        // Scaled time left becomes real time: 1 second left at scale 2 is due in 0.5.
        if (timeScale > 0) due = std::min(due, (w.deadline - scaledTime_) / timeScale);
        break;
      case WaitKind::RealSeconds: due = std::min(due, w.deadline - realTime_); break;
      // Goes on when the routine it waits for ends, which that one's own wait tells.
      case WaitKind::Routine:
        if (!w.other || w.other->finished || w.other->stopped) return 0;
        break;
      default: return 0;
    }
  }
  // An overdue deadline gives a negative difference, which reads as due now.
  return std::max(0.0, due);
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& s : routines_)
    if (!s->finished && !s->stopped) ++n;
  return n;
}

}  // namespace engine
