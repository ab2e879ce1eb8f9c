/*
 * Passes a tile's press to SelectLetter, which selects, deselects, swaps or ignores it; without a
 * controller the press is dropped.
 */
#include "games/jumbla/jumbla_letter.h"

#include "engine/core/scene_object.h"
#include "games/jumbla/jumbla_game_controller.h"

namespace Jumbla {

void JumblaLetter::Pressed() {
  if (gameController) gameController->SelectLetter(&object());
}

}  // namespace Jumbla
