#include "app/scene_catalog.h"

#include "app/sample_scene.h"

namespace arcade {

// One line per scene family; each family registers its own scene names.
void RegisterAllScenes(engine::Runtime& runtime) {
  RegisterSampleScene(runtime);
}

}  // namespace arcade
