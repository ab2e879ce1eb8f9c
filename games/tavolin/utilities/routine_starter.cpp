/*
 * Start creates the object and runs the wrapper Run on it; Run starts the given routine on the
 * same object, awaits it, then destroys the object. The returned handle is the wrapper's.
 */
#include "games/tavolin/utilities/routine_starter.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace Tavolin {

engine::RoutineHandle RoutineStarter::Start(engine::Runtime& runtime, engine::Routine routine) {
  auto& starter = runtime.CreateObject("routine").AddComponent<RoutineStarter>();
  return starter.StartRoutine(starter.Run(std::move(routine)));
}

engine::Routine RoutineStarter::Run(engine::Routine routine) {
  engine::RoutineHandle inner = StartRoutine(std::move(routine));
  co_await inner;
  runtime().Destroy(object());
}

}  // namespace Tavolin
