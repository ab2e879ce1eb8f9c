/*
 * Fills the picture and sound libraries from a function-local static's initialiser, which runs
 * just once.
 */
#include "games/common/game_assets.h"

#include "games/common/game_pictures.h"
#include "games/common/game_sounds.h"

namespace GameAssets {

void Register() {
  static const bool done = [] {
    RegisterPictures();
    RegisterSounds();
    return true;
  }();
  (void)done;
}

}  // namespace GameAssets
