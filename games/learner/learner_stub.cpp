// Stand-in for the scenes 成語辭典 and 複習 until they are built (games/learner/scenes/).
#include "engine/core/runtime.h"
#include "games/learner/learner.h"

namespace Learner {
void RegisterLearnerScenes(engine::Runtime&) {}
}  // namespace Learner
