#pragma once
// Registers the scramble stage scenes listed in content/jumbla/stages.txt ("Tebo_GameCY" ...
// "Tebo_GameYY9"); each scene reads its own list, content/jumbla/<scene>.txt, when it is built.
namespace engine {
class Runtime;
}

namespace Jumbla {

void RegisterJumblaScenes(engine::Runtime& runtime);

}  // namespace Jumbla
