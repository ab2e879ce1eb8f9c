// Lifecycle, opening a puzzle, character entry, completion, the timer and the hardware keys.
#include "games/crossword/game/crossword_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"
#include "games/ads/ads_controller.h"
#include "engine/ads/interstitial_ad.h"
#include "games/crossword/framework/popup.h"
#include "games/crossword/framework/progress_ring.h"
#include "games/crossword/framework/ui_screen_controller.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/game/grid_layout_access.h"
#include "games/crossword/model/crossword_parser.h"
#include "games/crossword/model/keyboard_table.h"
#include "games/crossword/ui/clue_list_item_ui.h"
#include "games/crossword/ui/completed_word_ui.h"
#include "games/crossword/ui/crossword_button_ui.h"
#include "games/crossword/ui/section_ui.h"
#include "games/learner/learner.h"

namespace CrosswordGame {
using engine::Log;
using engine::Ref;
using engine::SceneObject;

// CallLater finds its target by string, so a method has to be registered here under the exact name
// it is scheduled by, as OnStart does with InitialiseRewardedVideo.
CrosswordController::CrosswordController() {
  RegisterMethod("InitialiseRewardedVideo", &CrosswordController::InitialiseRewardedVideo);
  RegisterMethod("RetryRewardedVideo", &CrosswordController::RetryRewardedVideo);
}
CrosswordController::CrosswordController(const CrosswordController&) = default;
CrosswordController::~CrosswordController() = default;

// Covers the scene references that are set up as configuration. The ones built at run time, such
// as gridCells and sectionUIs, are left out. A new configured reference has to join this list, or
// Remap is not told of it.
void CrosswordController::RemapRefs(const engine::RefMap& m) {
  m.Remap(gridCellTemplate, gridCellParent, clueListItemUITemplate, selectedClueText, selectedClueContainer,
          acrossClueListParent, downClueListParent, clueListContainer, clueListContent, switchDirectionIconImage,
          keyboard, timerText, completedPopup, completedTimeText, completedWordListParent, completedWordTemplate,
          mainScreenProgressRing, mainScreenContinueButton, sectionUITemplate,
          sectionUIContainer, crosswordButtonUITemplate, crosswordButtonParentTemplate, showIncorrectButton,
          showIncorrectButtonText, soundSource);
}

// The member hides the free function of the same name, so the call below needs its namespace;
// unqualified, it would resolve to this method.
CrosswordPtr CrosswordController::ParseCrosswordFile(const SectionInfo& section, int32_t levelIndex) const {
  engine::Resources& res = runtime().resources();
  return CrosswordGame::ParseCrosswordFile(section, levelIndex,
                                           [&res](const std::string& path) { return res.LoadText(path); });
}

// Pools come first, then empty progress tables, then the load that fills them. OnStart builds its
// views from both.
void CrosswordController::OnCreated() {
  // Pools live under one switched-off container, so parked views are never drawn.
  SceneObject& pools = object().AddChild("pool_container");
  pools.SetActive(false);
  if (gridCellTemplate) gridCellPool = std::make_shared<ObjectPool>(*gridCellTemplate, 225, pools);
  if (clueListItemUITemplate) clueListItemUIPool = std::make_shared<ObjectPool>(*clueListItemUITemplate, 20, pools);
  // One page more than there are sections, and six buttons to a page: three sections ask for 4
  // pages and 24 buttons.
  int pages = static_cast<int>(sectionInfos.size()) + 1;
  if (crosswordButtonUITemplate)
    crosswordButtonUIPool = std::make_shared<ObjectPool>(*crosswordButtonUITemplate, pages * 6, pools);
  if (crosswordButtonParentTemplate)
    crosswordButtonParentPool = std::make_shared<ObjectPool>(*crosswordButtonParentTemplate, pages, pools);
  if (completedWordTemplate) completedWordPool = std::make_shared<ObjectPool>(*completedWordTemplate, 8, pools);

  savedCrosswords.clear();
  savedCompletedCount.clear();
  savedCompletedTimes.clear();
  numCrosswordsStarted = 0;
  Log::Info("Save file location: " + SaveFilePath());
  // When LoadSave reports false, the run starts with no active puzzle key.
  if (!LoadSave()) SetSavedActiveCrosswordKey(u"");
  // Set whether or not the load succeeded. It tells OnDestroyed that the tables have had their
  // chance to be filled and may be written out.
  saveLoaded_ = true;
}

// Depends on OnCreated having run: the completed counts shown here come from the loaded progress,
// and the buttons need their pools.
void CrosswordController::OnStart() {
  UpdateMainScreen();
  sectionUIs.clear();
  SceneObject* container = sectionUIContainer.get();
  for (size_t i = 0; i < sectionInfos.size() && sectionUITemplate && container; ++i) {
    SceneObject& copy = runtime().Copy(*sectionUITemplate, container);
    copy.SetActive(true);
    auto* ui = copy.GetComponent<SectionUI>();
    if (!ui) continue;
    const SectionInfo& s = sectionInfos[i];
    if (auto* h = ui->headerText.get()) h->text = s.displayName;
    if (auto* c = ui->completedText.get())
      c->SetText(std::to_string(GetNumCompletedLevels(s.uniqueId)) + " / " + std::to_string(s.crosswordFiles.size()));
    ui->SectionIndex = static_cast<int32_t>(i);
    // The handler captures a Ref instead of a bare pointer and tests it on each click, so it does
    // nothing once the controller can no longer be reached.
    Ref<CrosswordController> self(this);
    ui->OnArrowClicked = [self](int32_t index, const std::string& arrow) {
      if (self) self->OnSectionArrowClicked(index, arrow);
    };
    ui->IndexOffset = 0;
    sectionUIs.emplace_back(ui);
    ui->CurrentButtonContainer = CreateCrosswordButtons(static_cast<int32_t>(i));
  }
  // The listener is attached just when the on-screen keyboard is in use. Otherwise the keyboard is
  // hidden and the clue bar moves to its anchor point.
  if (UseOnScreenKeyboard()) {
    if (auto* k = keyboard.get()) {
      Ref<CrosswordController> self(this);
      k->OnKeyPressed.AddListener([self](Keyboard::KeyId id, char16_t ch) {
        if (self) self->OnKeyPressed(id, ch);
      });
    }
  } else {
    if (auto* k = keyboard.get()) k->object().SetActive(false);
    if (auto* bar = selectedClueContainer.get()) {
      bar->MoveFirst();
      bar->rect().anchoredPosition = {0, 0};
    }
  }
  CallLater("InitialiseRewardedVideo", 1);
}

// Steps run in a deliberate order. The highlight is aged before the hardware keys are read, so a
// word they finish this frame loses none of its time. Text input and focus follow the keys,
// because those may have moved the selection.
void CrosswordController::OnFrame() {
  if (activeCrossword && !activeCrossword->completed && !pauseTimer) {
    // The time is kept on the puzzle itself. Since SetActiveCrossword reuses the filed object,
    // reopening an unfinished puzzle carries on from the time it had reached.
    activeCrossword->timer += runtime().deltaTime();
    if (auto* t = timerText.get()) t->text = CrosswordUtilities::FormateCompleteTime(activeCrossword->timer);
  }
  StepSelectedClueAnimation();
  StepCompletedWordHighlight();
  // An entry card over the scene has the keyboard and the focus.
  if (EntryCardTakesKeys()) {
    // Returning early skips StepTextInput, which would normally refresh this area, so it has to be
    // cleared here or last frame's would stay in force.
    runtime().input().textInputArea.reset();
    return;
  }
  StepHardwareKeys();
  StepTextInput();
  FocusSelectedCell();
}

// The keyboard focus is the selected cell, so the arrows the crossword takes and the focus ring
// agree, and a move starts on the grid (whose cells move only among themselves), never on 返回.
void CrosswordController::FocusSelectedCell() {
  // Called every frame without an entry card open, so SetSelected is used only when the focus is
  // on something else. With no selected cell the focus is left alone.
  GridCell* cell = SelectedGridCell();
  engine::Button* button = cell ? cell->cellButton.get() : nullptr;
  if (!button) return;
  engine::UiEvents& events = runtime().uiEvents();
  if (events.selected() != button) events.SetSelected(button);
}

void CrosswordController::OnPauseChanged(bool paused) {
  if (paused) Save();
}

void CrosswordController::OnDestroyed() {
  // Without this test, a controller destroyed before its load had run would save empty tables over
  // the player's progress.
  if (saveLoaded_) Save();
  rewardedAd.Release();
}

// --- Opening a puzzle ------------------------------------------------------------------

void CrosswordController::SetActiveCrossword(CrosswordPtr crossword) {
  if (!crossword) return;
  // One object per puzzle: when the progress table already files this puzzle (opened earlier
  // through another button), that object is the one played and saved.
  if (auto it = savedCrosswords.find(SaveKey(*crossword)); it != savedCrosswords.end() && it->second)
    crossword = it->second;
  activeCrossword = crossword;
  // Clears a pause left over from an earlier advertisement. The advertisement step at the end may
  // set it again.
  pauseTimer = false;
  if (auto* k = keyboard.get()) {
    if (auto text = KeyboardTextFor(crossword->sectionUniqueId, crossword->levelIndex)) k->SetCharacters(*text);
  }
  engine::Text key = SaveKey(*crossword);
  SetSavedActiveCrosswordKey(key);

  // Grid size from the parent's rectangle.
  if (SceneObject* parent = gridCellParent.get()) {
    engine::Vec2 size = parent->rect().size();
    float side = std::min(size.x, size.y);
    int n = std::max(1, crossword->size);
    // The gaps are taken off before dividing: a side of 620, spacing 5 and 5 cells give (620 - 20)
    // / 5 = 120, and with a design size of 100 the text scale is 1.2. Clamping the size to at
    // least 1 keeps the division valid.
    float cell = (side - GridSpacingX(*parent) * static_cast<float>(n - 1)) / static_cast<float>(n);
    activeTextScale = gridCellDesignSize > 0 ? cell / gridCellDesignSize : 1;
    SetGridCells(*parent, cell, n);
  }
  // The old position is dropped before the new views exist, because a cell of a larger grid may
  // lie outside a smaller one. SelectFirstEmptyCell picks the new one once grid and clue list are
  // built.
  selectedCellPos.reset();
  selectedDirection = Direction::Across;
  CreateGridCells();
  CreateClueList();
  UpdateControlButtons();
  if (auto* content = clueListContent.get()) content->rect().anchoredPosition = {0, 0};

  // A cell is selected from the start, so the first key press enters something.
  SelectFirstEmptyCell();

  if (auto* p = completedPopup.get()) p->Hide();
  // Filing the puzzle is what lets CrosswordFor and a later SetActiveCrossword find this same
  // object, with its letters and time, instead of a fresh parse.
  if (!savedCrosswords.count(key)) savedCrosswords[key] = crossword;
  UpdateContinueButton();
  if (UIScreenController* screens = UIScreenController::Instance(runtime()))
    screens->Show(UIScreenController::GameScreenId, false, true, false, nullptr, "");

  // Every opening counts, including the same puzzle again. With the default of 3, the third
  // opening reaches the limit and the count restarts at 0, even when there is no AdsController to
  // show anything.
  numCrosswordsStarted += 1;
  if (numCrosswordsStarted >= numCrosswordsTillAdShown) {
    numCrosswordsStarted = 0;
    if (AdsController::Exists(runtime())) {
      Ref<CrosswordController> self(this);
      // The return value decides whether the timer waits, and the callback lets it run again. The
      // assignment happens after the call returns, so a callback fired during the call would be
      // overwritten by a true result.
      pauseTimer = AdsController::Instance(runtime())->ShowInterstitialAd([self] {
        if (self) self->pauseTimer = false;
      });
    }
  }
}

// A section index out of range gives null. The level is not checked here, so callers keep it
// within the section's crosswordFiles, as OnCompletedNextButtonClicked does by wrapping.
CrosswordPtr CrosswordController::CrosswordFor(int32_t sectionIndex, int32_t level) {
  if (sectionIndex < 0 || sectionIndex >= static_cast<int32_t>(sectionInfos.size())) return nullptr;
  const SectionInfo& section = sectionInfos[sectionIndex];
  engine::Text key = SaveKey(section.uniqueId, level);
  if (auto it = savedCrosswords.find(key); it != savedCrosswords.end() && it->second) return it->second;
  // The puzzle's button on the section page, when it shows, holds the object to share.
  if (sectionIndex < static_cast<int32_t>(sectionUIs.size()))
    if (SectionUI* ui = sectionUIs[sectionIndex].get())
      if (SceneObject* page = ui->CurrentButtonContainer.get())
        for (size_t i = 0; i < page->ChildCount(); ++i)
          if (auto* b = page->Child(i)->GetComponent<CrosswordButtonUI>(); b && b->Crossword && SaveKey(*b->Crossword) == key)
            return b->Crossword;
  // The fresh parse is not filed here; SetActiveCrossword does that when the puzzle is opened.
  return ParseCrosswordFile(section, level);
}

// --- Entry ------------------------------------------------------------------------------

// Latin letters (the puzzles' test content) and the Chinese characters an input method types:
// the unified ideographs, their first extension and the compatibility block.
bool CrosswordController::IsValidCharacter(char16_t c) {
  // The test sees one UTF-16 unit at a time, so characters written as surrogate pairs are refused.
  // StepHardwareKeys applies it before calling SetCharacters, which does no filtering of its own.
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// Writes the characters one by one from the selected cell along the current direction. The
// selection stops at the word's end, so surplus input overwrites the last cell: "cats" typed into
// a three-cell word leaves c, a, s.
void CrosswordController::SetCharacters(engine::TextView characters) {
  if (!selectedCellPos) return;
  // Taken before anything changes, so that the words finished by this entry can be told from those
  // already complete.
  const auto before = CompletedWords();
  bool entered = false;
  for (char16_t raw : characters) {
    // The model holds lower case and the view shows upper case. The answer is compared as it
    // stands, so correctCharacter has to be lower case too.
    char16_t ch = engine::ToLowerUnit(raw);
    CrosswordCell* cell = SelectedCrosswordCell();
    GridCell* view = SelectedGridCell();
    if (!cell) break;
    cell->setCharacter = ch;
    entered = true;
    // Has to come before the move below, while selectedCellPos still names the cell just written.
    if (ch != cell->correctCharacter) NoteWrongCharacter(*selectedCellPos);
    if (view) {
      if (auto* t = view->characterText.get()) t->text = engine::Text(1, engine::ToUpperUnit(ch));
      view->SetIncorrect(activeCrossword->showIncorrect && ch != cell->correctCharacter);
    }
    MoveSelectedCellForward();
  }
  if (entered) {
    std::vector<std::pair<int32_t, bool>> completed;
    // Retyping a right letter in a finished word yields nothing new here, while one letter at a
    // crossing can finish two words at once.
    for (const auto& word : CompletedWords())
      if (std::find(before.begin(), before.end(), word) == before.end()) completed.push_back(word);
    HighlightCompletedWords(completed);
    NoteWordsMet(completed);
    UpdateClueRowEntryButtons();
    // One sound per entry: the puzzle's own when it completes the board (played there).
    if (!IsBoardComplete()) PlayEffect(completed.empty() ? letterEntrySound : wordCompleteSound);
  }
  // Left until last because completing the board clears the selection and shows the popup, while
  // the steps above still work on the puzzle in play.
  CheckBoardCompleted();
}

// Finds the numbered start cell, then walks to the end position stored on it. The walk also stops
// at a block, where CellAt gives no cell, or after 64 cells, so a wrong end position cannot loop
// forever. A number not on the grid calls nothing.
void CrosswordController::ForEachWordCell(int32_t number, bool across, const std::function<void(Pos)>& fn) const {
  if (!activeCrossword) return;
  for (auto& row : activeCrossword->cells)
    for (auto& start : row)
      if (!start.isBlock && start.isNumbered && start.number == number) {
        Pos p = start.thisPos, end = across ? start.acrossEndPos : start.downEndPos;
        for (int guard = 0; guard < 64; ++guard) {
          const CrosswordCell* cell = CellAt(p);
          if (!cell || cell->isBlock) return;
          fn(p);
          if (p == end) return;
          if (across) ++p.colIndex;
          else ++p.rowIndex;
        }
        return;
      }
}

std::vector<std::pair<int32_t, bool>> CrosswordController::CompletedWords() const {
  std::vector<std::pair<int32_t, bool>> out;
  if (!activeCrossword) return out;
  for (bool across : {true, false})
    for (const CrosswordClue& clue : across ? activeCrossword->acrossClues : activeCrossword->downClues) {
      // `any` keeps out a clue whose number has no cells on the grid; with no cell to fail the
      // test, it would otherwise count as complete.
      bool any = false, complete = true;
      ForEachWordCell(clue.number, across, [&](Pos p) {
        const CrosswordCell* cell = CellAt(p);
        any = true;
        // The zero test is separate so that an empty cell still counts as unfilled if its
        // correctCharacter is also zero.
        if (!cell || cell->setCharacter == 0 || cell->setCharacter != cell->correctCharacter) complete = false;
      });
      if (any && complete) out.emplace_back(clue.number, across);
    }
  return out;
}

void CrosswordController::HighlightCompletedWords(const std::vector<std::pair<int32_t, bool>>& words) {
  if (words.empty()) return;
  // All flashing cells share one countdown, so an earlier word's flash is ended before a new one
  // starts. An entry that finishes no word has returned above and leaves the running flash alone.
  ClearCompletedWordHighlight();
  for (const auto& [number, across] : words)
    ForEachWordCell(number, across, [&](Pos p) {
      if (GridCell* g = GridCellAt(p)) g->SetCompletedFlash(true);
      // A cell where two finished words cross is listed twice; clearing it twice does no harm.
      completedWordCells.push_back(p);
    });
  completedWordHighlightLeft = wordCompleteHighlightDuration;
}

void CrosswordController::StepCompletedWordHighlight() {
  if (completedWordCells.empty()) return;
  completedWordHighlightLeft -= runtime().deltaTime();
  if (completedWordHighlightLeft <= 0) ClearCompletedWordHighlight();
}

void CrosswordController::ClearCompletedWordHighlight() {
  for (Pos p : completedWordCells)
    if (GridCell* g = GridCellAt(p)) g->SetCompletedFlash(false);
  completedWordCells.clear();
  completedWordHighlightLeft = 0;
}

void CrosswordController::PlayEffect(const std::shared_ptr<engine::SoundClip>& clip) {
  engine::SoundSource* source = soundSource.get();
  if (!source || !clip) return;
  // Read at each play rather than cached, so a change to the setting applies from the next sound.
  const float volume = runtime().settings().GetFloat(soundVolumeKey, 1);
  if (volume <= 0) return;
  source->volume = volume;
  source->PlayOneShot(clip);
}

// On a filled cell this clears it in place; on an empty one it steps back first. With C, A and an
// empty third cell selected, the first press clears A and the next clears C. At the word's first
// cell there is no step back.
void CrosswordController::DeleteCharacter() {
  if (!selectedCellPos) return;
  if (CrosswordCell* c = SelectedCrosswordCell(); c && c->setCharacter == 0) MoveSelectedCellBack();
  // The cell is looked up again because the line above may have moved the selection.
  if (CrosswordCell* c = SelectedCrosswordCell()) c->setCharacter = 0;
  if (GridCell* g = SelectedGridCell())
    if (auto* t = g->characterText.get()) t->text.clear();
  UpdateClueRowEntryButtons();
}

void CrosswordController::MoveSelectedCellForward() {
  if (!selectedCellPos) return;
  CrosswordCell* cell = SelectedCrosswordCell();
  if (!cell || cell == HighlightedEndCell()) return;
  // The highlight is switched off while the selection still names the old cell and on again after
  // the step, so both calls must stay around the change of position.
  UpdateSelectedCellsHighlightState(false);
  if (selectedDirection == Direction::Across) ++selectedCellPos->colIndex;
  else ++selectedCellPos->rowIndex;
  UpdateSelectedCellsHighlightState(true);
}

void CrosswordController::MoveSelectedCellBack() {
  if (!selectedCellPos) return;
  CrosswordCell* cell = SelectedCrosswordCell();
  if (!cell || cell == HighlightedStartCell()) return;
  UpdateSelectedCellsHighlightState(false);
  if (selectedDirection == Direction::Across) --selectedCellPos->colIndex;
  else --selectedCellPos->rowIndex;
  UpdateSelectedCellsHighlightState(true);
}

void CrosswordController::OnKeyPressed(Keyboard::KeyId keyId, char16_t character) {
  // On-screen presses arrive through the keyboard's listener, not through OnFrame, so its entry
  // card test does not cover them and is repeated here.
  if (EntryCardTakesKeys()) return;
  switch (keyId) {
    case Keyboard::KeyId::Character: SetCharacters(engine::TextView(&character, 1)); break;
    case Keyboard::KeyId::Backspace: DeleteCharacter(); break;
    case Keyboard::KeyId::CloseKeyboard:
      // Put away with the selection; a tap on a cell brings it back (SetSelectedCell).
      DeselectSelectedCell();
      if (auto* k = keyboard.get()) k->object().SetActive(false);
      break;
  }
}

// A physical keyboard works whether or not the on-screen one shows: key events come only from
// real keys (and the input method), so the two never double an entry.
void CrosswordController::StepHardwareKeys() {
  if (!selectedCellPos) return;
  // Letters are gathered over all of the frame's events and entered in one SetCharacters call, so
  // a batch committed by an input method gets one sound and one completion check.
  engine::Text buffer;
  for (const engine::KeyEvent& e : runtime().input().keyEvents()) {
    if (!e.down) continue;
    if (!selectedCellPos) break;
    switch (e.key) {
      case engine::Key::Up:
      case engine::Key::Down:
        // An arrow along the current direction moves the selection; one across it only turns the
        // direction. While going across, Down turns without moving, and once the direction is Down
        // the next press moves a cell.
        if (selectedDirection == Direction::Down) {
          if (e.key == engine::Key::Down) MoveSelectedCellForward();
          else MoveSelectedCellBack();
        } else {
          SetSelectedDirection(Direction::Down, true);
        }
        break;
      case engine::Key::Left:
      case engine::Key::Right:
        if (selectedDirection == Direction::Across) {
          if (e.key == engine::Key::Right) MoveSelectedCellForward();
          else MoveSelectedCellBack();
        } else {
          SetSelectedDirection(Direction::Across, true);
        }
        break;
      case engine::Key::Backspace: DeleteCharacter(); break;
      default:
        if (IsValidCharacter(e.character)) buffer.push_back(e.character);
        break;
    }
  }
  if (!buffer.empty()) SetCharacters(buffer);
}

void CrosswordController::StepTextInput() {
  engine::Input& in = runtime().input();
  GridCell* view = SelectedGridCell();
  // Recomputed each frame, so the area follows the selected cell and is gone when nothing is
  // selected or the puzzle is completed.
  in.textInputArea.reset();
  if (view && activeCrossword && !activeCrossword->completed) in.textInputArea = view->rect().ScreenRect();
  // The composing text shows in the selected cell until it is entered or dropped.
  auto restore = [&](Pos p) {
    GridCell* g = GridCellAt(p);
    CrosswordCell* cell = CellAt(p);
    if (!g || !cell) return;
    if (auto* t = g->characterText.get())
      t->text = cell->setCharacter == 0 ? engine::Text() : engine::Text(1, engine::ToUpperUnit(cell->setCharacter));
  };
  // Runs before the new text is drawn, so a cell the selection has left gets its own letter back
  // first. The letter is taken from the model, which composing text does not touch.
  if (compositionShownAt && (in.composition().empty() || !selectedCellPos || *compositionShownAt != *selectedCellPos)) {
    restore(*compositionShownAt);
    compositionShownAt.reset();
  }
  if (!in.composition().empty() && view) {
    if (auto* t = view->characterText.get()) t->text = in.composition();
    compositionShownAt = selectedCellPos;
  }
}

void CrosswordController::SelectFirstEmptyCell() {
  if (!activeCrossword) return;
  struct Word {
    int32_t number;
    Direction direction;
  };
  // Across words all come before down words, so a down word is considered only when no across word
  // has an empty cell.
  std::vector<Word> words;
  for (auto& c : activeCrossword->acrossClues) words.push_back({c.number, Direction::Across});
  for (auto& c : activeCrossword->downClues) words.push_back({c.number, Direction::Down});
  auto startOf = [&](int32_t number) -> const CrosswordCell* {
    for (auto& row : activeCrossword->cells)
      for (auto& cell : row)
        if (cell.isNumbered && cell.number == number) return &cell;
    return nullptr;
  };
  // The first empty cell of the first word that has one; the first word's start when all are full.
  for (const Word& w : words) {
    const CrosswordCell* start = startOf(w.number);
    if (!start) continue;
    Pos end = w.direction == Direction::Across ? start->acrossEndPos : start->downEndPos;
    for (Pos p = start->thisPos;;) {
      const CrosswordCell* cell = CellAt(p);
      if (!cell || cell->isBlock) break;
      if (cell->setCharacter == 0) {
        // The direction is set first without the one-cell check, since the selection does not hold
        // the new cell yet, and again with the check once it does.
        SetSelectedDirection(w.direction, false);
        SetSelectedCell(p);
        SetSelectedDirection(w.direction, true);
        return;
      }
      if (p == end) break;
      if (w.direction == Direction::Across) ++p.colIndex;
      else ++p.rowIndex;
    }
  }
  if (!words.empty())
    if (const CrosswordCell* start = startOf(words.front().number)) {
      SetSelectedDirection(words.front().direction, false);
      SetSelectedCell(start->thisPos);
      SetSelectedDirection(words.front().direction, true);
    }
}

// --- Completion ---------------------------------------------------------------------------

bool CrosswordController::IsBoardComplete() const {
  if (!activeCrossword) return false;
  // Blocks are ignored. Every other cell has to match, so one wrong or empty letter is enough to
  // fail.
  for (auto& row : activeCrossword->cells)
    for (auto& cell : row)
      if (!cell.isBlock && cell.setCharacter != cell.correctCharacter) return false;
  return true;
}

void CrosswordController::CheckBoardCompleted() {
  if (!IsBoardComplete()) return;
  CrosswordPtr puzzle = activeCrossword;
  engine::Text key = SaveKey(*puzzle);
  // Must be read before the time is stored, as it marks a first solve. A first solve in 95 seconds
  // stores 95 and counts 1; solving again in 80 lowers the time to 80 but leaves the count, and
  // 120 changes nothing.
  bool hadTime = savedCompletedTimes.count(key) > 0;
  // Stops the timer in OnFrame and withdraws the text input area in StepTextInput.
  puzzle->completed = true;
  DeselectSelectedCell();
  if (!hadTime) savedCompletedTimes[key] = puzzle->timer;
  else if (puzzle->timer < savedCompletedTimes[key]) savedCompletedTimes[key] = puzzle->timer;
  if (!savedCompletedCount.count(puzzle->sectionUniqueId)) savedCompletedCount[puzzle->sectionUniqueId] = 0;
  if (!hadTime) savedCompletedCount[puzzle->sectionUniqueId] += 1;
  // A solved puzzle leaves the table of puzzles in progress; its time and count stay in their own
  // tables. This and the cleared key come before the refreshes and Save, which need the final
  // state.
  savedCrosswords.erase(key);
  // A later attempt at the puzzle reports its own mistakes.
  wrongCharacterNoted_.erase(key);
  revealedNoted_.erase(key);
  SetSavedActiveCrosswordKey(u"");
  UpdateSectionCrosswordButtons(puzzle->sectionUniqueId);
  UpdateMainScreen();
  Save();
  PlayEffect(puzzleCompleteSound);
  FillCompletedPopup(*puzzle);
  if (auto* p = completedPopup.get()) p->Show();
}

void CrosswordController::FillCompletedPopup(const Crossword& puzzle) {
  if (auto* t = completedTimeText.get()) t->SetText(u"用時 " + CrosswordUtilities::FormateCompleteTime(puzzle.timer));
  // The previous puzzle's rows go back first, so they are reused instead of piling up under the
  // list.
  if (completedWordPool) completedWordPool->ReturnAllObjectsToPool();
  SceneObject* parent = completedWordListParent.get();
  if (!parent || !completedWordPool) return;
  const size_t count = puzzle.acrossClues.size() + puzzle.downClues.size();
  // The rows share the list's height, none taller than the largest row.
  float rowHeight = completedWordMaxRowHeight;
  // With the default sizes, 4 clues would get (370 - 18) / 4 = 88 each and are held to 80, while
  // 10 clues get (370 - 54) / 10 = 31.6. A puzzle with no clues skips the division.
  if (count > 0)
    rowHeight = std::min(rowHeight, (completedWordListHeight - completedWordRowSpacing * static_cast<float>(count - 1)) /
                                        static_cast<float>(count));
  Ref<CrosswordController> self(this);
  for (bool across : {true, false})
    for (const CrosswordClue& clue : across ? puzzle.acrossClues : puzzle.downClues) {
      CompletedWordUI* row = completedWordPool->GetObject<CompletedWordUI>(*parent);
      if (!row) continue;
      // WordAnswer reads the active puzzle, so the puzzle passed in has to be the active one, as
      // it is when CheckBoardCompleted calls this.
      const engine::Text answer = WordAnswer(clue.number, across);
      row->Answer = answer;
      if (auto* l = row->wordText.get()) l->text = answer + u"：" + clue.clue;
      row->SetEntry(!answer.empty() && Learner::HasEntry(runtime(), answer));
      row->OnEntrySelected = [self](const engine::Text& text) {
        if (self) Learner::ShowEntryCard(self->runtime(), text);
      };
      if (auto* e = row->object().GetComponent<engine::LayoutElement>()) e->preferredHeight = rowHeight;
      row->object().rect().sizeDelta = {row->object().rect().sizeDelta.x, rowHeight};
    }
}

// Empties the whole selected word, including letters that crossing words share, so those words may
// stop being solved and the clue rows' entry buttons are refreshed.
void CrosswordController::OnClearButtonClicked() {
  ForEachSelectedWordCell([&](Pos p) {
    if (CrosswordCell* c = CellAt(p)) c->setCharacter = 0;
    if (GridCell* g = GridCellAt(p))
      if (auto* t = g->characterText.get()) t->text.clear();
  });
  UpdateClueRowEntryButtons();
}

// Show-incorrect is switched off and the selection cleared while the puzzle is still active, since
// both act on it. An unfinished puzzle stays in savedCrosswords, so letting go of it here loses
// nothing.
void CrosswordController::OnGameScreenBackButtonClicked() {
  if (activeCrossword) activeCrossword->showIncorrect = false;
  DeselectSelectedCell();
  activeCrossword.reset();
  if (auto* p = completedPopup.get()) p->Hide();
  if (UIScreenController* screens = UIScreenController::Instance(runtime()))
    screens->Show(UIScreenController::SectionsScreenId, true, true, false, nullptr, "");
}

void CrosswordController::OnCompletedNextButtonClicked() {
  if (!activeCrossword || sectionInfos.empty()) return;
  size_t sectionIndex = 0;
  for (size_t i = 0; i < sectionInfos.size(); ++i)
    if (sectionInfos[i].uniqueId == activeCrossword->sectionUniqueId) {
      sectionIndex = i;
      break;
    }
  // Past the section's last puzzle this goes to the first of the next section, and from the last
  // section back to the first one. In a section of 10, level 9 gives 10, which becomes level 0 of
  // the following section.
  int32_t level = activeCrossword->levelIndex + 1;
  if (level >= static_cast<int32_t>(sectionInfos[sectionIndex].crosswordFiles.size())) {
    level = 0;
    sectionIndex = (sectionIndex + 1) % sectionInfos.size();
  }
  // When no puzzle comes back, the finished one stays active with its popup as it was.
  if (CrosswordPtr puzzle = CrosswordFor(static_cast<int32_t>(sectionIndex), level)) SetActiveCrossword(puzzle);
}

}  // namespace CrosswordGame
