#pragma once
// Registers the matching stage scenes listed in content/pairo/stages.txt ("Tebo_GameTextText"
// ... "Tebo_GameTextTextD4" and the picture stage "Tebo_GameImageText"); each scene reads its
// own list, content/pairo/<scene>.txt, when it is built.
#include <string_view>

namespace engine {
class Runtime;
}

namespace Pairo {

void RegisterPairoScenes(engine::Runtime& runtime);

// True for a picture stage ("Tebo_GameImageText"): its lines are picture recipe and idiom.
bool IsPictureStage(std::string_view sceneName);

}  // namespace Pairo
