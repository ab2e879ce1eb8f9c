// Builds the word-grid scene from its pieces and the content folder.
#include "games/tilefind/scene/tilefind_scene.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_builder.h"

namespace Tavolin::Tilefind {
namespace b = engine::build;

void BuildTilefindScene(engine::Runtime& /*runtime*/, engine::SceneObject& root, const TilefindSceneOptions& /*options*/) {
  b::Canvas(root);
}

void RegisterTilefindScene(engine::Runtime& runtime) {
  runtime.scenes().Register(kSceneName, [](engine::Runtime& rt, engine::SceneObject& root) { BuildTilefindScene(rt, root); });
}

}  // namespace Tavolin::Tilefind
