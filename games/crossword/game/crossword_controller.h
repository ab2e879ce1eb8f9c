#pragma once
// The crossword controller: puzzles, the grid and its selection, clues, character entry,
// completion, the progress file, the sections and main screens, and show-incorrect.
//
// The work is split by concern over several source files:
//   crossword_controller.cpp  lifecycle, opening a puzzle, entry, completion, timer, keys
//   crossword_selection.cpp   grid and clue views, selection, highlighting, clue bar
//   crossword_progress.cpp    the progress file save_data.json
//   crossword_sections.cpp    main screen, sections screen, puzzle buttons, leaving buttons
//   crossword_rewarded.cpp    show-incorrect and the rewarded advertisement
//   crossword_learner.cpp     what the learner's notebook hears, and the glossary's entry cards
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ads/full_screen_ad_slot.h"
#include "engine/ads/interstitial_ad.h"
#include "engine/platform/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/crossword/framework/object_pool.h"
#include "games/crossword/game/crossword_utilities.h"
#include "games/crossword/game/keyboard.h"
#include "games/crossword/model/crossword_model.h"


namespace CrosswordGame {

class GridCell;
class ClueListItemUI;
class SectionUI;
class ProgressRing;
class Popup;

class CrosswordController : public engine::ComponentOf<CrosswordController> {
 public:
  static constexpr const char* kTypeName = "CrosswordController";
  static constexpr float SelectedClueAnimationDuration = 0.5f;

  CrosswordController();
  CrosswordController(const CrosswordController&);
  ~CrosswordController() override;

  // --- Configuration -------------------------------------------------------------------
  std::vector<SectionInfo> sectionInfos;
  engine::Ref<engine::SceneObject> gridCellTemplate, gridCellParent, clueListItemUITemplate;
  float gridCellDesignSize = 100;
  float minNumberTextScale = 0.5f;
  bool forceUseOnScreenKeyboard = false;
  engine::Ref<engine::Label> selectedClueText;
  engine::Ref<engine::SceneObject> selectedClueContainer, acrossClueListParent, downClueListParent, clueListContainer,
      clueListContent;
  engine::Ref<engine::Image> switchDirectionIconImage;
  std::shared_ptr<engine::Picture> switchDirectionDownIcon, switchDirectionAcrossIcon;
  engine::Ref<Keyboard> keyboard;
  engine::Ref<engine::Label> timerText;
  engine::Ref<Popup> completedPopup;
  engine::Ref<engine::Label> completedTimeText;
  // The completed popup's list of the puzzle's words: one row each, from `completedWordTemplate`
  // (a CompletedWordUI), under `completedWordListParent`, sharing `completedWordListHeight`.
  engine::Ref<engine::SceneObject> completedWordListParent, completedWordTemplate;
  float completedWordListHeight = 370, completedWordRowSpacing = 6, completedWordMaxRowHeight = 80;
  int32_t numCrosswordsTillAdShown = 3;
  engine::Ref<ProgressRing> mainScreenProgressRing;
  engine::Ref<engine::SceneObject> mainScreenContinueButton;
  engine::Ref<engine::SceneObject> sectionUITemplate, sectionUIContainer, crosswordButtonUITemplate,
      crosswordButtonParentTemplate;
  CrosswordIconSettings crosswordIconSettings;
  engine::Ref<engine::Button> showIncorrectButton;
  engine::Ref<engine::Label> showIncorrectButtonText;
  std::string rewardedAdUnitId;
  std::string rateUrl, moreUrl;
  // Effects: played once each on `soundSource` at the volume stored under `soundVolumeKey` (the
  // sound-effects switch the games share; 0 is off, nothing stored is on).
  engine::Ref<engine::SoundSource> soundSource;
  std::shared_ptr<engine::SoundClip> cellClickSound, letterEntrySound, wordCompleteSound, puzzleCompleteSound;
  std::string soundVolumeKey = "SoundVolume";
  // How long the cells of a word just completed show their completed colour.
  float wordCompleteHighlightDuration = 0.6f;

  // --- State ---------------------------------------------------------------------------
  CrosswordPtr activeCrossword;
  std::vector<std::vector<engine::Ref<GridCell>>> gridCells;
  std::vector<engine::Ref<ClueListItemUI>> clueListItemUIs;
  std::optional<Pos> selectedCellPos;
  Direction selectedDirection = Direction::Across;
  float activeTextScale = 1;
  bool isSelectedClueShown = false, isSelectedClueAnimating = false, isSelectedClueAnimatingIn = false;
  float selectedClueAnimTime = 0;
  bool pauseTimer = false;
  int32_t numCrosswordsStarted = 0;
  std::map<engine::Text, CrosswordPtr> savedCrosswords;
  std::map<engine::Text, int32_t> savedCompletedCount;
  std::map<engine::Text, float> savedCompletedTimes;
  engine::Text savedActiveCrosswordKey;
  std::vector<engine::Ref<SectionUI>> sectionUIs;
  bool isSectionAnimating = false;
  // The cells of the words just completed, shown in their completed colour until the time runs out.
  std::vector<Pos> completedWordCells;
  float completedWordHighlightLeft = 0;
  std::shared_ptr<ObjectPool> gridCellPool, clueListItemUIPool, crosswordButtonUIPool, crosswordButtonParentPool,
      completedWordPool;
  // The rewarded advertisement kept loaded (the held ad, or none).
  engine::ads::FullScreenAdSlot<engine::ads::RewardedAd> rewardedAd;

  // --- Grid, selection and clues --------------------------------------------------
  bool UseOnScreenKeyboard() const;
  CrosswordCell* SelectedCrosswordCell() const;
  GridCell* SelectedGridCell() const;
  CrosswordCell* HighlightedStartCell() const;
  CrosswordCell* HighlightedEndCell() const;
  bool IsOneCell() const;
  void CreateGridCells();
  void CreateClueList();
  ClueListItemUI* CreateClueListItemUI(const CrosswordClue& clue, bool isAcrossClue);
  void SetSelectedCell(Pos cellPos);
  void SetSelectedDirection(Direction direction, bool checkForOneCell);
  void CheckForOneCell();
  void DeselectSelectedCell();
  void OnClueSelected(int32_t clueNumber, bool isAcrossClue);
  void OnSelectedClueArrowClicked(const std::string& arrow);
  void OnSwitchDirectionsButtonClicked();
  void UpdateSelectedCellsHighlightState(bool highlight);
  void UpdateSelectedClue();
  void UpdateHighlighedClueListItem();
  void UpdateControlButtons();
  void ShowSelectedClue();
  void HideSelectedClue();

  // --- Entry and completion --------------------------------------------------------
  void SetActiveCrossword(CrosswordPtr crossword);
  void SetCharacters(engine::TextView characters);
  void DeleteCharacter();
  void MoveSelectedCellForward();
  void MoveSelectedCellBack();
  void OnKeyPressed(Keyboard::KeyId keyId, char16_t character);
  static bool IsValidCharacter(char16_t character);
  bool IsBoardComplete() const;
  void CheckBoardCompleted();
  void OnClearButtonClicked();
  void OnGameScreenBackButtonClicked();
  void OnCompletedNextButtonClicked();

  // --- Progress file ----------------------------------------------------------------
  std::string SaveFilePath() const;
  void Save();
  bool LoadSave();
  void SetSavedActiveCrosswordKey(engine::TextView key);

  // --- Sections and main screen ------------------------------------------------------
  void UpdateMainScreen();
  int32_t GetNumCompletedLevels(engine::TextView sectionId) const;
  engine::SceneObject* CreateCrosswordButtons(int32_t sectionIndex);
  void UpdateSectionCrosswordButtons(engine::TextView sectionId);
  void OnSectionArrowClicked(int32_t sectionIndex, const std::string& arrow);
  void OnContinueButtonClicked();
  void OnRateButtonClicked();
  void OnMoreButtonClicked();
  void OnExitButtonClicked();
  void OnScrambleButtonClicked();
  void OnBackClicked();
  void OnGlossaryButtonClicked();

  // --- Show-incorrect -----------------------------------------------------------------
  void InitialiseRewardedVideo();
  void RetryRewardedVideo();
  // Wait before a rewarded load that found no ad is asked again.
  float rewardedRetrySeconds = 10;
  // What the rewarded slot logs, and that it loads again after every showing.
  void RegisterReloadHandler();
  void OnShowIncorrectButtonClicked();

  // --- The learner's notebook and the glossary ----------------------------------------
  // The answer of the active puzzle's word numbered `number` in a direction, as its cells spell it.
  engine::Text WordAnswer(int32_t number, bool across) const;
  // The words (number, across) through the cell at `p`: its across word and its down word.
  std::vector<std::pair<int32_t, bool>> WordsThrough(Pos p) const;
  // True while an entry card is open, and for the frame after one closed: the key that closed
  // it (Escape, Return) is the card's, not the crossword's.
  bool EntryCardTakesKeys() const;
  // Each clue row's entry button shows exactly when its word is solved and has an entry.
  void UpdateClueRowEntryButtons();
  void OnClueEntryClicked(int32_t clueNumber, bool isAcrossClue);
  void OnAfterFrame() override;

  // Parses a puzzle of a section through the content resources.
  CrosswordPtr ParseCrosswordFile(const SectionInfo& section, int32_t levelIndex) const;

  // --- Lifecycle ------------------------------------------------------------------------------
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPauseChanged(bool paused) override;
  void OnDestroyed() override;
  void RemapRefs(const engine::RefMap& m) override;

 private:
  // Calls `fn` on every cell of the selected word, from its first to its last.
  void ForEachSelectedWordCell(const std::function<void(Pos)>& fn) const;
  void StepSelectedClueAnimation();
  void StepHardwareKeys();
  void StepTextInput();
  void FocusSelectedCell();
  void FillCompletedPopup(const Crossword& puzzle);
  // Reports the words just completed as met.
  void NoteWordsMet(const std::vector<std::pair<int32_t, bool>>& words);
  // A wrong character went into the cell at `p`: each word through it is a mistake, once.
  void NoteWrongCharacter(Pos p);
  // Show-incorrect just marked the wrong cells: each word holding one is a mistake, once.
  void NoteWordsRevealedByShowIncorrect();
  // The words already reported as mistakes, per puzzle (its save key) and kind, until it is solved.
  std::map<engine::Text, std::set<std::pair<int32_t, bool>>> wrongCharacterNoted_, revealedNoted_;
  bool entryCardOpenAtFrameEnd_ = false;
  // Calls `fn` on every cell of the word numbered `number` in a direction, first to last.
  void ForEachWordCell(int32_t number, bool across, const std::function<void(Pos)>& fn) const;
  // The words (number, across) whose every cell holds its answer.
  std::vector<std::pair<int32_t, bool>> CompletedWords() const;
  void HighlightCompletedWords(const std::vector<std::pair<int32_t, bool>>& words);
  void StepCompletedWordHighlight();
  void ClearCompletedWordHighlight();
  void PlayEffect(const std::shared_ptr<engine::SoundClip>& clip);
  void SelectFirstEmptyCell();
  std::optional<Pos> compositionShownAt;  // the cell showing the input method's composing text
  void OnRewardGranted();
  // The one object for a puzzle: the progress table's, else its button's, else a fresh parse.
  CrosswordPtr CrosswordFor(int32_t sectionIndex, int32_t level);
  void ReturnPageToPools(engine::SceneObject* container);
  GridCell* GridCellAt(Pos p) const;
  CrosswordCell* CellAt(Pos p) const;
  // Shown exactly while the last active key names a puzzle that can be opened.
  void UpdateContinueButton();
  // Something in the file could not be taken over (a skipped entry, cell or value): its
  // earlier text is kept aside before the first save replaces it.
  void NoteDroppedOnLoad(const std::string& what);
  bool keepFileAsideBeforeSave_ = false;
  // The progress file exists but could not be read: it is never written this run.
  bool saveBlocked_ = false;
  bool saveLoaded_ = false;
};

}  // namespace CrosswordGame
