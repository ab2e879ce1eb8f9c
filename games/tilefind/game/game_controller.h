#pragma once
// Plays one word-grid level at a time for the game manager: shows its number and hint, has the
// word list and the grid set up, asks the board creator for a board when the level has none,
// judges every traced word (level word, already found, extra word, no word), flies the letters
// of a found word into the list or the extra-words button, finds the words that still lie
// straight on the board (for the hints and the automatic reshuffle), carries out the three
// hints and moves on to the next level.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/text.h"
#include "engine/ui/label.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/data/level_save_data.h"

namespace engine {
class SceneObject;
class UiRect;
}  // namespace engine

namespace Tavolin {
class ObjectPool;
}

namespace Tavolin::Tilefind {

class GridHandler;
class WordListHandler;
class SelectedWordHandler;
class LevelCompleteHandler;
class ExtraWordsButton;

// A remaining level word lying in a straight line on the board. The board is read from
// (startRow, startCol) upwards when vertical, else rightwards; reversed: that reading is the
// word backwards (the start cell holds its last letter).
struct SelectableWord {
  engine::Text word;
  int32_t startRow = 0;
  int32_t startCol = 0;
  bool isVertical = false;
  bool isReversed = false;
  // "{word} row:{startRow} col{startCol} isVert:{isVertical} isRev:{isReversed}" (log lines).
  std::string ToString() const;
  bool operator==(const SelectableWord&) const = default;
};

class GameController : public engine::ComponentOf<GameController> {
 public:
  static constexpr const char* kTypeName = "GameController";
  GameController() = default;
  GameController(const GameController& o);

  // Configuration.
  engine::Ref<engine::SceneObject> boardContainer;
  engine::Ref<WordListHandler> wordListHandler;
  engine::Ref<SelectedWordHandler> selectedWordHandler;
  engine::Ref<GridHandler> gridHandler;
  engine::Ref<LevelCompleteHandler> levelCompleteHandler;
  engine::Ref<engine::Label> levelNumberText;
  engine::Ref<engine::Label> levelHintText;
  engine::Ref<engine::SceneObject> extraWordsMarker;
  engine::Ref<ExtraWordsButton> extraWordsButton;
  float letterAnimDuration = 0;
  float delayBetweenLetters = 0;
  float fadeDuration = 0;

  // Called once by the game manager at start-up.
  void Initialize();
  void SetupGame(std::shared_ptr<LevelData> levelData, std::shared_ptr<LevelSaveData> levelSaveData);
  // The three hints: true when the board changed (the game manager then charges for it).
  bool ShuffleBoard();
  bool ShowLetterHint();
  bool ShowTileHint();
  // The level-complete overlay's next button.
  void NextLevel();

  const std::vector<SelectableWord>& SelectableWords() const { return selectableWords; }
  bool ActiveLevelComplete() const { return activeLevelComplete; }
  const std::shared_ptr<LevelData>& ActiveLevelData() const { return activeLevelData; }
  const std::shared_ptr<LevelSaveData>& ActiveLevelSaveData() const { return activeLevelSaveData; }

  void RemapRefs(const engine::RefMap& map) override;

 protected:
  engine::Ref<engine::SceneObject> animationContainer;
  std::shared_ptr<ObjectPool> tileLetterTextPool;
  std::shared_ptr<LevelData> activeLevelData;
  std::shared_ptr<LevelSaveData> activeLevelSaveData;
  bool activeLevelComplete = false;
  std::vector<SelectableWord> selectableWords;
};

}  // namespace Tavolin::Tilefind
