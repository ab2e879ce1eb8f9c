#pragma once
// Every scene the program knows, registered with a runtime at start-up.
namespace engine {
class Runtime;
}

namespace arcade {

void RegisterAllScenes(engine::Runtime& runtime);

}  // namespace arcade
