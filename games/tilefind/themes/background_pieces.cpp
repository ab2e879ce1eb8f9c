#include "games/tilefind/themes/background_pieces.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace Tavolin::Tilefind {

float BackgroundPiece::Range(float lo, float) { return lo; }
int BackgroundPiece::Pick(int) { return 0; }
engine::Image* BackgroundPiece::Picture() const { return object().GetComponent<engine::Image>(); }
float BackgroundPiece::ParentWidth() const { return 0; }
float BackgroundPiece::ParentHeight() const { return 0; }

void CloudImage::Spawned() {}
void LeafImage::Spawned() {}
void LeafImage::RemapRefs(const engine::RefMap& map) { map.Remap(image); }
void StarImage::Spawned() {}
void BubbleImage::Spawned() {}
void SnowFlake::Spawned() {}

engine::SceneObject* MakeBackgroundEffect(engine::SceneObject&, const std::string& pieceName) {
  engine::Log::Error("[ThemeManager] No background piece named " + pieceName);
  return nullptr;
}

const std::vector<std::string>& BuiltBackgroundPieces() {
  static const std::vector<std::string> names;
  return names;
}

}  // namespace Tavolin::Tilefind
