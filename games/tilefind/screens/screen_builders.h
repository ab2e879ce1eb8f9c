#pragma once
// Builders of the game screen's pieces for the word-grid scene, laid out for the 1080 x 1920
// portrait canvas with Traditional Chinese texts. Each makes its objects under the given parent,
// wires what belongs to the piece itself and returns the pieces the scene still places or wires
// (positions are the parent's centre unless the scene moves them).
#include <string>

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace engine {
class SceneObject;
}

namespace Tavolin::Tilefind {

class CoinAnimationManager;
class ExtraWordsButton;
class ExtraWordsPopup;
class HintButton;
class LevelCompleteHandler;
class NotEnoughCoinsPopup;

// The coin counter (a coin picture and the balance) and the coin display that flies coins into
// it. `animationLayer` is where flying coins move (a stretched layer over the screen, drawn
// above the board); `extraWordsMarker` is where extra-word reward coins start (may be null).
struct CoinDisplay {
  engine::SceneObject* root = nullptr;  // the counter, 300 x 110
  CoinAnimationManager* manager = nullptr;
  engine::Label* coinsText = nullptr;
};
CoinDisplay BuildCoinDisplay(engine::SceneObject& parent, engine::SceneObject& animationLayer,
                             engine::SceneObject* extraWordsMarker = nullptr);

// A round hint button (200 x 200) for `hintId` with a caption, its price block and its stock
// block. Its click uses the hint through the game manager.
struct HintButtonParts {
  engine::SceneObject* root = nullptr;
  HintButton* hintButton = nullptr;
  engine::Button* button = nullptr;
};
HintButtonParts BuildHintButton(engine::SceneObject& parent, const std::string& hintId, std::string_view captionUtf8);

// The extra-words button (180 x 180) with its ring. The scene wires its click to the game
// manager's ShowExtraWords and points the level controller and the coin display at `root`.
struct ExtraWordsButtonParts {
  engine::SceneObject* root = nullptr;
  ExtraWordsButton* extraWordsButton = nullptr;
  engine::Button* button = nullptr;
};
ExtraWordsButtonParts BuildExtraWordsButton(engine::SceneObject& parent);

// The level-complete overlay, stretched over `parent` and hidden. The scene wires `nextButton`
// to the level controller's NextLevel.
struct LevelCompleteOverlay {
  engine::SceneObject* root = nullptr;
  LevelCompleteHandler* handler = nullptr;
  engine::Button* nextButton = nullptr;
};
LevelCompleteOverlay BuildLevelCompleteOverlay(engine::SceneObject& parent);

// The popup "extra_words", stretched over `parent` and closed; its close button hides it.
// The scene registers it with the popup manager.
struct ExtraWordsPopupParts {
  engine::SceneObject* root = nullptr;
  ExtraWordsPopup* popup = nullptr;
  engine::Button* closeButton = nullptr;
};
ExtraWordsPopupParts BuildExtraWordsPopup(engine::SceneObject& parent);

// The popup "not_enough_coins", stretched over `parent` and closed.
struct NotEnoughCoinsPopupParts {
  engine::SceneObject* root = nullptr;
  NotEnoughCoinsPopup* popup = nullptr;
  engine::Button* closeButton = nullptr;
};
NotEnoughCoinsPopupParts BuildNotEnoughCoinsPopup(engine::SceneObject& parent);

}  // namespace Tavolin::Tilefind
