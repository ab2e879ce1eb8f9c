/*
 * Gives a runtime all the program's scenes by passing it to the registration function of each
 * scene family in turn. It loads none of them; a scene is then looked up or loaded by its name, so
 * a new family needs its own call here.
 */
#include "app/scene_catalog.h"

#include "app/sample_scene.h"
#include "games/crossword/scene/main_scene.h"
#include "games/jumbla/jumbla_scenes.h"
#include "games/learner/learner.h"
#include "games/menus/menu_scenes.h"
#include "games/pairo/pairo_scenes.h"
#include "games/tavolin/demo/framework_demo_scene.h"
#include "games/tilefind/scene/tilefind_scene.h"

namespace arcade {

// One line per scene family; each family registers its own scene names.
void RegisterAllScenes(engine::Runtime& runtime) {
  RegisterSampleScene(runtime);
  CrosswordGame::RegisterMainScene(runtime);
  Menus::RegisterMenuScenes(runtime);
  Jumbla::RegisterJumblaScenes(runtime);
  Pairo::RegisterPairoScenes(runtime);
  Tavolin::Demo::RegisterFrameworkDemoScene(runtime);
  Tavolin::Tilefind::RegisterTilefindScene(runtime);
  Learner::RegisterLearnerScenes(runtime);
}

}  // namespace arcade
