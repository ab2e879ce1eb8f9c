#include "games/tilefind/screens/level_complete_handler.h"

#include "engine/core/scene_object.h"

namespace Tavolin::Tilefind {

void LevelCompleteHandler::OnCreated() {}
void LevelCompleteHandler::ShowLevelComplete(int32_t) {}
void LevelCompleteHandler::Hide() {}
engine::Routine LevelCompleteHandler::OverlayRoutine(float, float) { co_return; }
engine::Routine LevelCompleteHandler::FadeCoinContainer(float) { co_return; }

}  // namespace Tavolin::Tilefind
