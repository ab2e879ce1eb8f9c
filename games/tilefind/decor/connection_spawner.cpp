#include "games/tilefind/decor/connection_spawner.h"

namespace Tavolin::Tilefind {

void ConnectionSpawner::SpawnObject() {}
void ConnectionSpawner::OnStart() { ObjectSpawner::OnStart(); }
void ConnectionSpawner::OnFrame() {}
void ConnectionSpawner::OnAfterFrame() {}

}  // namespace Tavolin::Tilefind
