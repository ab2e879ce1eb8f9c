#pragma once
// Hands a call with one argument to the main thread, from any thread (the ads layer's callbacks,
// workers). The calls run at the start of the next frame in arrival order, outside the queue's
// lock, so a queued call may queue another (it runs in the frame after) and a thread that queues
// while a call runs never waits for it. The instance is an object "InvokeOnMainThread" kept
// across scene loads; Create makes it (on the main thread) before other threads queue.
#include <any>
#include <functional>

#include "engine/core/component.h"

namespace engine {
class Runtime;
}

namespace Tavolin {

class InvokeOnMainThread : public engine::ComponentOf<InvokeOnMainThread> {
 public:
  static constexpr const char* kTypeName = "InvokeOnMainThread";
  using Call = std::function<void(const std::any&)>;

  // Main thread: the instance, made when there is none.
  static InvokeOnMainThread& Create(engine::Runtime& runtime);
  // Any thread.
  static void Action(engine::Runtime& runtime, Call action, std::any argument);
};

}  // namespace Tavolin
