#pragma once
// Keeps the running routines and resumes each at the phase of the frame its wait belongs to.
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine at once up to its first wait; `owner` identifies whose routine it is.
  std::shared_ptr<RoutineState> Start(Routine routine, const void* owner);
  void Stop(const std::shared_ptr<RoutineState>& state);
  void StopOwnedBy(const void* owner);
  void StopAll();

  // Clocks the scheduler compares deadlines with; set by the runtime before each phase.
  void SetClocks(double scaledTime, double realTime, uint64_t frame) {
    scaledTime_ = scaledTime;
    realTime_ = realTime;
    frame_ = frame;
  }

  // Frame phase: next-frame, seconds, condition and routine waits.
  void ResumeFramePhase();
  void ResumeFixedPhase();
  void ResumeEndOfFramePhase();

  size_t RunningCount() const;
  // Real seconds until a waiting routine can go on, at most `cap`: 0 when one waits for the
  // next frame, a fixed step, the end of a frame, a condition or a routine that has ended;
  // scaled waits count at `timeScale` (none while it is 0).
  double SecondsUntilDue(double timeScale, double cap) const;

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state);
  void Compact();
  template <typename Pred>
  void ResumeWhere(Pred ready);

  std::vector<std::shared_ptr<RoutineState>> routines_;
  double scaledTime_ = 0, realTime_ = 0;
  uint64_t frame_ = 0;
  int depth_ = 0;
};

}  // namespace engine
