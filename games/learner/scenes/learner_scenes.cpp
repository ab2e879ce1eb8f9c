// The learner's scenes, registered with the program's other scene families.
#include "engine/core/runtime.h"
#include "games/learner/learner.h"
#include "games/learner/scenes/glossary_scene.h"
#include "games/learner/scenes/review_scene.h"
#include "games/learner/scenes/scene_widgets.h"

namespace Learner {

void RegisterLearnerScenes(engine::Runtime& runtime) {
  Scenes::TrackCallerScenes(runtime);
  runtime.scenes().Register(kGlossaryScene, Scenes::BuildGlossaryScene);
  runtime.scenes().Register(kReviewScene, Scenes::BuildReviewScene);
}

}  // namespace Learner
