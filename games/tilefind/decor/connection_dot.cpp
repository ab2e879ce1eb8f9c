#include "games/tilefind/decor/connection_dot.h"

namespace Tavolin::Tilefind {

void ConnectionDot::Spawned() {}
void ConnectionDot::OnFrame() {}

}  // namespace Tavolin::Tilefind
