#pragma once
// The games' named pictures and sounds. Register makes them known to the engine's picture and
// sound libraries, so that scenes and content name them ("lock", "coin+gift", "btn-click").
// Once per process; later calls do nothing. Main thread only.
namespace GameAssets {
void Register();
}  // namespace GameAssets
