#pragma once
// The matching game's scene loader (the shared Menus::SceneLoader behaviour under its own name).
#include "games/menus/scene_loader.h"

namespace Pairo {

class PairoLoadLevel : public engine::ComponentOf<PairoLoadLevel, Menus::SceneLoader> {
 public:
  static constexpr const char* kTypeName = "PairoLoadLevel";
};

}  // namespace Pairo
