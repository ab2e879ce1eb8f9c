#pragma once
// Plays one word-grid level at a time for the game manager: shows its number and hint, has the
// word list and the grid set up, asks the board creator for a board when the level has none,
// judges every traced word (level word, already found, extra word, no word), flies the letters
// of a found word into the list or the extra-words button, finds the words that still lie
// straight on the board (for the hints and the automatic reshuffle), carries out the three
// hints and moves on to the next level.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/text.h"
#include "engine/ui/label.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/data/board_data.h"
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

  // False from a level's start until its first board is in place: hints and traced words wait.
  bool BoardReady() const { return boardReady; }
  // A board request is under way (a new level's first board or a shuffle).
  bool BoardRequestPending() const { return pendingRequest != BoardRequest::None; }
  engine::SceneObject* AnimationContainer() const { return animationContainer.get(); }

  const std::vector<SelectableWord>& SelectableWords() const { return selectableWords; }
  bool ActiveLevelComplete() const { return activeLevelComplete; }
  const std::shared_ptr<LevelData>& ActiveLevelData() const { return activeLevelData; }
  const std::shared_ptr<LevelSaveData>& ActiveLevelSaveData() const { return activeLevelSaveData; }

  void RemapRefs(const engine::RefMap& map) override;

 protected:
  using Cells = std::vector<std::array<int32_t, 2>>;
  enum class BoardRequest { None, FirstBoard, Shuffle };

  void OnGridHandlerSelectedWordChanged(const engine::Text& letters);
  void OnGridHandlerWordSelected(const engine::Text& word, const Cells& cells);
  void HandleWordInLevelSelected(const engine::Text& word, const Cells& cells);
  void HandleExtraWordSelected(const engine::Text& word, const Cells& cells);
  void AnimateLettersToWordList(const engine::Text& word, const Cells& cells);
  void AnimateLettersToExtraWords(const engine::Text& word, const Cells& cells);
  void UpdateSelectableWords();
  bool SelectHint(std::map<engine::Text, int32_t>& hints, SelectableWord& chosen, int32_t& letterIndex);
  engine::Routine NextLevelAnimations();

  // Board requests: each one gets a serial; only the latest one's result is applied, and only
  // while it still fits the level in play.
  void RequestBoard(BoardRequest kind, int32_t retriesLeft);
  void OnBoardArrived(uint64_t serial, int32_t retriesLeft, std::optional<BoardData> board);
  void OnBoardCreated(BoardData board);
  void OnNewBoardCreated(BoardData board);
  std::vector<engine::Text> RemainingWords() const;
  int32_t NextBoardSeed();
  engine::Label* FlyingLabel(engine::Label& like);
  void PlaySound(const std::string& id);
  // The learner's notebook: a found level word is met, or a mistake when a hint touched it first.
  void NoteLevelWordFound(const engine::Text& word);
  // Found words with a glossary entry open it from the word list.
  void UpdateWordListEntries();
  void OnWordListWordTapped(const engine::Text& word);

  engine::Ref<engine::SceneObject> animationContainer;
  std::shared_ptr<ObjectPool> tileLetterTextPool;
  std::shared_ptr<LevelData> activeLevelData;
  std::shared_ptr<LevelSaveData> activeLevelSaveData;
  bool activeLevelComplete = false;
  std::vector<SelectableWord> selectableWords;

  bool boardReady = false;
  BoardRequest pendingRequest = BoardRequest::None;
  uint64_t boardRequestSerial = 0;
  size_t foundWhenRequested = 0;
  engine::RoutineHandle nextLevelRoutine;
  // Seeds of the board requests, drawn from the runtime's stream once at initialisation.
  engine::Random boardSeeds{0};  // found level words when the pending shuffle was asked for
  bool initialized = false;
};

}  // namespace Tavolin::Tilefind
