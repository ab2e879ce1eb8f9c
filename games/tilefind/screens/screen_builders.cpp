#include "games/tilefind/screens/screen_builders.h"

#include "engine/core/scene_object.h"

namespace Tavolin::Tilefind {

CoinDisplay BuildCoinDisplay(engine::SceneObject&, engine::SceneObject&, engine::SceneObject*) { return {}; }
HintButtonParts BuildHintButton(engine::SceneObject&, const std::string&, std::string_view) { return {}; }
ExtraWordsButtonParts BuildExtraWordsButton(engine::SceneObject&) { return {}; }
LevelCompleteOverlay BuildLevelCompleteOverlay(engine::SceneObject&) { return {}; }
ExtraWordsPopupParts BuildExtraWordsPopup(engine::SceneObject&) { return {}; }
NotEnoughCoinsPopupParts BuildNotEnoughCoinsPopup(engine::SceneObject&) { return {}; }

}  // namespace Tavolin::Tilefind
