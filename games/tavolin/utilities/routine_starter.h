#pragma once
// Runs a routine that belongs to no component of its own: on a temporary object "routine" that
// destroys itself when the routine ends.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Runtime;
}

namespace Tavolin {

class RoutineStarter : public engine::ComponentOf<RoutineStarter> {
 public:
  static constexpr const char* kTypeName = "RoutineStarter";
  static engine::RoutineHandle Start(engine::Runtime& runtime, engine::Routine routine);

 private:
  engine::Routine Run(engine::Routine routine);
};

}  // namespace Tavolin
