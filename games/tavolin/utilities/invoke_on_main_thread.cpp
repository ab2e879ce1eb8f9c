#include "games/tavolin/utilities/invoke_on_main_thread.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace Tavolin {

InvokeOnMainThread& InvokeOnMainThread::Create(engine::Runtime& runtime) {
  if (auto* existing = runtime.FindComponent<InvokeOnMainThread>(true)) return *existing;
  engine::SceneObject& o = runtime.CreateObject("InvokeOnMainThread");
  auto& c = o.AddComponent<InvokeOnMainThread>();
  runtime.KeepAcrossLoads(o);
  return c;
}

void InvokeOnMainThread::Action(engine::Runtime& runtime, Call action, std::any argument) {
  // The runtime's own queue is thread-safe and runs each call after releasing its lock.
  runtime.PostToMainThread([action = std::move(action), argument = std::move(argument)] {
    if (action) action(argument);
  });
}

}  // namespace Tavolin
