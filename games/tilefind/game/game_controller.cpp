// The level controller of the word-grid game.
#include "games/tilefind/game/game_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace Tavolin::Tilefind {

std::string SelectableWord::ToString() const {
  return engine::ToUtf8(word) + " row:" + std::to_string(startRow) + " col" + std::to_string(startCol) +
         " isVert:" + (isVertical ? "True" : "False") + " isRev:" + (isReversed ? "True" : "False");
}

GameController::GameController(const GameController& o)
    : ComponentOf(o),
      boardContainer(o.boardContainer),
      wordListHandler(o.wordListHandler),
      selectedWordHandler(o.selectedWordHandler),
      gridHandler(o.gridHandler),
      levelCompleteHandler(o.levelCompleteHandler),
      levelNumberText(o.levelNumberText),
      levelHintText(o.levelHintText),
      extraWordsMarker(o.extraWordsMarker),
      extraWordsButton(o.extraWordsButton),
      letterAnimDuration(o.letterAnimDuration),
      delayBetweenLetters(o.delayBetweenLetters),
      fadeDuration(o.fadeDuration) {}

void GameController::Initialize() { selectableWords.clear(); }

void GameController::SetupGame(std::shared_ptr<LevelData> levelData, std::shared_ptr<LevelSaveData> levelSaveData) {
  activeLevelData = std::move(levelData);
  activeLevelSaveData = std::move(levelSaveData);
  activeLevelComplete = false;
}

bool GameController::ShuffleBoard() { return false; }
bool GameController::ShowLetterHint() { return false; }
bool GameController::ShowTileHint() { return false; }
void GameController::NextLevel() {}

void GameController::RemapRefs(const engine::RefMap& map) {
  map.Remap(boardContainer, levelNumberText, levelHintText, extraWordsMarker, animationContainer);
}

}  // namespace Tavolin::Tilefind
