// Builds the word-grid scene from its pieces and the content folder.
#include "games/tilefind/scene/tilefind_scene.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_builder.h"

namespace Tavolin::Tilefind {
namespace b = engine::build;

void BuildTilefindScene(engine::Runtime& /*runtime*/, engine::SceneObject& root, const TilefindSceneOptions& /*options*/) {
  engine::SceneObject& canvas = b::Canvas(root);
  b::Fill(b::Stretched(canvas, "Background"), engine::Color::Hex(0xFBF3E4));
  b::TextChild(b::Placed(canvas, "Title", {0.5f, 0.5f}, {0, 0}, {900, 200}), "Text", "連字找詞", 96,
               engine::Color::Hex(0x3D2C2E));
}

void RegisterTilefindScene(engine::Runtime& runtime) {
  runtime.scenes().Register(kSceneName, [](engine::Runtime& rt, engine::SceneObject& root) { BuildTilefindScene(rt, root); });
}

}  // namespace Tavolin::Tilefind
