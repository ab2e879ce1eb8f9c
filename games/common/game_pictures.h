#pragma once
// The games' icons (coin, gift, lock, leaf, sun, boat, ...), drawn in their own colours with the
// engine's picture painter. RegisterPictures adds them to the engine's picture library, after its
// interface shapes; Register (game_assets.h) does it once for the program and the tests.
namespace GameAssets {
void RegisterPictures();
}  // namespace GameAssets
