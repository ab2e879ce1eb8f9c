#pragma once
// The scramble game's scene loader (the shared Menus::SceneLoader behaviour under its own name).
#include "engine/core/scene_object.h"
#include "games/menus/scene_loader.h"

namespace Jumbla {

class JumblaLoadLevel : public engine::ComponentOf<JumblaLoadLevel, Menus::SceneLoader> {
 public:
  static constexpr const char* kTypeName = "JumblaLoadLevel";
};

}  // namespace Jumbla
