// Grid and clue views, selection, highlighting and the sliding clue bar.
#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/ui_rect.h"
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/game/grid_cell.h"
#include "games/crossword/game/grid_layout_access.h"
#include "games/crossword/ui/clue_list_item_ui.h"

namespace CrosswordGame {
using engine::Ref;
using engine::SceneObject;

// Besides showing the keyboard, this decides how the clue bar slides in StepSelectedClueAnimation.
bool CrosswordController::UseOnScreenKeyboard() const {
  return runtime().input().touchScreenKeyboardSupported || forceUseOnScreenKeyboard;
}

// Gives null without a puzzle or outside the grid, so callers can pass a position unchecked and
// test only the result. The pointer leads into the active puzzle's own cells and must not be kept
// beyond that puzzle.
CrosswordCell* CrosswordController::CellAt(Pos p) const {
  if (!activeCrossword) return nullptr;
  auto& cells = activeCrossword->cells;
  if (p.rowIndex < 0 || p.rowIndex >= static_cast<int>(cells.size())) return nullptr;
  auto& row = cells[p.rowIndex];
  if (p.colIndex < 0 || p.colIndex >= static_cast<int>(row.size())) return nullptr;
  return &row[p.colIndex];
}

// The view counterpart of CellAt. It checks against the views actually built, so before
// CreateGridCells has run it gives null even for a valid position.
GridCell* CrosswordController::GridCellAt(Pos p) const {
  if (p.rowIndex < 0 || p.rowIndex >= static_cast<int>(gridCells.size())) return nullptr;
  auto& row = gridCells[p.rowIndex];
  if (p.colIndex < 0 || p.colIndex >= static_cast<int>(row.size())) return nullptr;
  return row[p.colIndex].get();
}

CrosswordCell* CrosswordController::SelectedCrosswordCell() const {
  return selectedCellPos ? CellAt(*selectedCellPos) : nullptr;
}
GridCell* CrosswordController::SelectedGridCell() const { return selectedCellPos ? GridCellAt(*selectedCellPos) : nullptr; }

// Each cell already stores where its across and down words begin, so no search is needed. The
// result depends on both the selected cell and the direction, and changes as soon as either does.
CrosswordCell* CrosswordController::HighlightedStartCell() const {
  CrosswordCell* c = SelectedCrosswordCell();
  if (!c) return nullptr;
  return CellAt(selectedDirection == Direction::Across ? c->acrossStartPos : c->downStartPos);
}

CrosswordCell* CrosswordController::HighlightedEndCell() const {
  CrosswordCell* c = SelectedCrosswordCell();
  if (!c) return nullptr;
  return CellAt(selectedDirection == Direction::Across ? c->acrossEndPos : c->downEndPos);
}

// Comparing pointers also gives true when both ends are null, that is with nothing selected.
// Callers that may run without a selection must test for one first, as SetSelectedDirection does.
bool CrosswordController::IsOneCell() const { return HighlightedStartCell() == HighlightedEndCell(); }

// Rebuilds the views for the active puzzle, row by row in the order of its cells, because
// GridCellAt finds a view by row and column. Without a puzzle the old views are still removed and
// the grid stays empty.
void CrosswordController::CreateGridCells() {
  ClearCompletedWordHighlight();
  if (gridCellPool) gridCellPool->ReturnAllObjectsToPool();
  gridCells.clear();
  SceneObject* parent = gridCellParent.get();
  if (!activeCrossword || !gridCellPool || !parent) return;
  // Numbers do not shrink below their minimum: a text scale of 0.4 with a minimum of 0.6 gives 0.6
  // for the numbers and 0.4 for the characters.
  float numberScale = std::max(minNumberTextScale, activeTextScale);
  for (auto& row : activeCrossword->cells) {
    std::vector<Ref<GridCell>> viewRow;
    for (auto& cell : row) {
      GridCell* g = gridCellPool->GetObject<GridCell>(*parent);
      if (!g) continue;
      if (auto* b = g->blockObj.get()) b->SetActive(cell.isBlock);
      if (auto* t = g->characterText.get())
        t->text = cell.isBlock || cell.setCharacter == 0 ? engine::Text() : engine::Text(1, engine::ToUpperUnit(cell.setCharacter));
      if (auto* n = g->numberText.get()) n->SetText(cell.isNumbered ? std::to_string(cell.number) : std::string());
      if (auto* btn = g->cellButton.get()) btn->interactable = !cell.isBlock;
      // Views come from a pool and may carry the marks of an earlier puzzle, so every mark is
      // cleared.
      g->SetSelected(false);
      g->SetHighlighted(false);
      g->SetIncorrect(false);
      g->SetCompletedFlash(false);
      if (auto* t = g->characterText.get()) t->rect().localScale = {activeTextScale, activeTextScale, 1};
      if (auto* n = g->numberText.get()) n->rect().localScale = {numberScale, numberScale, 1};
      g->CellPos = cell.thisPos;
      Ref<CrosswordController> self(this);
      g->OnCellClicked = [self](Pos p) {
        if (!self) return;
        self->PlayEffect(self->cellClickSound);
        self->SetSelectedCell(p);
      };
      viewRow.emplace_back(g);
    }
    gridCells.push_back(std::move(viewRow));
  }
}

// Lists the across clues before the down clues. The entry buttons are updated last, because that
// step goes through the finished rows.
void CrosswordController::CreateClueList() {
  if (clueListItemUIPool) clueListItemUIPool->ReturnAllObjectsToPool();
  clueListItemUIs.clear();
  if (!activeCrossword) return;
  for (auto& clue : activeCrossword->acrossClues)
    if (auto* row = CreateClueListItemUI(clue, true)) clueListItemUIs.emplace_back(row);
  for (auto& clue : activeCrossword->downClues)
    if (auto* row = CreateClueListItemUI(clue, false)) clueListItemUIs.emplace_back(row);
  UpdateClueRowEntryButtons();
}

// Returns null when the list's parent, the pool or a free row is lacking, and CreateClueList
// leaves such a clue out.
ClueListItemUI* CrosswordController::CreateClueListItemUI(const CrosswordClue& clue, bool isAcrossClue) {
  SceneObject* parent = isAcrossClue ? acrossClueListParent.get() : downClueListParent.get();
  if (!parent || !clueListItemUIPool) return nullptr;
  ClueListItemUI* row = clueListItemUIPool->GetObject<ClueListItemUI>(*parent);
  if (!row) return nullptr;
  if (auto* n = row->numberText.get()) n->SetText(std::to_string(clue.number));
  if (auto* c = row->clueText.get()) c->text = clue.clue;
  // Direction and number together identify the row later, for highlighting and for its entry
  // button.
  row->IsAcrossClue = isAcrossClue;
  row->ClueNumber = clue.number;
  Ref<CrosswordController> self(this);
  row->OnClueSelected = [self](int32_t number, bool across) {
    if (self) self->OnClueSelected(number, across);
  };
  row->OnEntrySelected = [self](int32_t number, bool across) {
    if (self) self->OnClueEntryClicked(number, across);
  };
  row->SetColors(false);
  return row;
}

// Moves the selection and brings highlight, clue text and clue list into line. Choosing the same
// cell again does nothing here; changing direction is a separate call.
void CrosswordController::SetSelectedCell(Pos cellPos) {
  if (selectedCellPos && *selectedCellPos == cellPos) return;
  ShowSelectedClue();
  // The old word must be cleared before the position changes, since its cells are worked out from
  // the current selection. Afterwards they could no longer be found and would stay highlighted.
  UpdateSelectedCellsHighlightState(false);
  selectedCellPos = Pos(cellPos.rowIndex, cellPos.colIndex);
  if (UseOnScreenKeyboard())
    if (auto* k = keyboard.get()) k->object().SetActive(true);
  UpdateSelectedCellsHighlightState(true);
  UpdateSelectedClue();
  UpdateHighlighedClueListItem();
  CheckForOneCell();
}

// A run of one cell is not worth selecting, so the other direction is tried. Passing false stops
// the check there: a cell alone in both directions would otherwise flip back and forth without
// end.
void CrosswordController::CheckForOneCell() {
  if (IsOneCell())
    SetSelectedDirection(selectedDirection == Direction::Across ? Direction::Down : Direction::Across, false);
}

void CrosswordController::SetSelectedDirection(Direction direction, bool checkForOneCell) {
  if (direction == selectedDirection) return;
  // As in SetSelectedCell, the old word is cleared while the old direction still describes it.
  UpdateSelectedCellsHighlightState(false);
  selectedDirection = direction;
  UpdateSelectedCellsHighlightState(true);
  UpdateSelectedClue();
  UpdateHighlighedClueListItem();
  UpdateControlButtons();
  // Without a selection IsOneCell is true, and the direction just set would be turned back.
  if (checkForOneCell && selectedCellPos) CheckForOneCell();
}

// Calls fn for each cell of the selected word from start to end, both included, and not at all
// when nothing is selected. An across word from (2,1) to (2,4) gives columns 1, 2, 3 and 4.
void CrosswordController::ForEachSelectedWordCell(const std::function<void(Pos)>& fn) const {
  CrosswordCell* start = HighlightedStartCell();
  CrosswordCell* end = HighlightedEndCell();
  if (!start || !end) return;
  bool across = selectedDirection == Direction::Across;
  Pos p = start->thisPos;
  // One step at a time towards the end; a malformed extent stops at the end's row or column.
  while (true) {
    // The call comes before the end test, so a word of one cell is visited once.
    fn(p);
    if (p == end->thisPos) break;
    if (across) {
      if (p.colIndex >= end->thisPos.colIndex) break;
      ++p.colIndex;
    } else {
      if (p.rowIndex >= end->thisPos.rowIndex) break;
      ++p.rowIndex;
    }
  }
}

// Marks or unmarks the whole word and then the selected cell in it. It works from the current
// position and direction, so callers use it once before a change with false and once after with
// true.
void CrosswordController::UpdateSelectedCellsHighlightState(bool highlight) {
  if (!HighlightedStartCell()) return;
  ForEachSelectedWordCell([&](Pos p) {
    if (GridCell* g = GridCellAt(p)) g->SetHighlighted(highlight);
  });
  if (GridCell* g = SelectedGridCell()) g->SetSelected(highlight);
}

void CrosswordController::UpdateSelectedClue() {
  // The text stays empty when no clue matches, which clears the previous word's clue from the bar.
  engine::Text text;
  if (CrosswordCell* start = HighlightedStartCell(); start && activeCrossword) {
    auto& list = selectedDirection == Direction::Across ? activeCrossword->acrossClues : activeCrossword->downClues;
    for (auto& c : list)
      if (c.number == start->number) text = c.clue;
  }
  if (auto* l = selectedClueText.get()) l->text = text;
}

// Goes through all rows, so the row marked before is unmarked in the same pass.
void CrosswordController::UpdateHighlighedClueListItem() {
  CrosswordCell* start = HighlightedStartCell();
  for (auto& ref : clueListItemUIs) {
    ClueListItemUI* row = ref.get();
    if (!row) continue;
    // An across and a down clue can share a number, so the direction must match too.
    bool selected = selectedCellPos && start && row->ClueNumber == start->number &&
                    row->IsAcrossClue == (selectedDirection == Direction::Across);
    row->SetColors(selected);
  }
}

namespace {
// A cell's number counts only when isNumbered is set, so both are tested.
const CrosswordCell* FirstNumberedCell(const Crossword& c, int32_t number) {
  for (auto& row : c.cells)
    for (auto& cell : row)
      if (cell.isNumbered && cell.number == number) return &cell;
  return nullptr;
}
}  // namespace

void CrosswordController::OnClueSelected(int32_t clueNumber, bool isAcrossClue) {
  if (!activeCrossword) return;
  const CrosswordCell* cell = FirstNumberedCell(*activeCrossword, clueNumber);
  if (!cell) return;
  // The cell goes first because selecting it may flip the direction when its word has one cell.
  // Setting the direction afterwards makes the clicked clue decide.
  SetSelectedCell(cell->thisPos);
  SetSelectedDirection(isAcrossClue ? Direction::Across : Direction::Down, true);
}

// Steps through the clues as one sequence, across first and then down. With across 1, 4, 6 and
// down 1, 2, right from across 6 goes to down 1, and left from there returns to across 6. There is
// no wrap from down 2 to across 1 or back.
void CrosswordController::OnSelectedClueArrowClicked(const std::string& arrow) {
  CrosswordCell* start = HighlightedStartCell();
  if (!start || !activeCrossword) return;
  int32_t n = start->number;
  const auto& across = activeCrossword->acrossClues;
  const auto& down = activeCrossword->downClues;
  const auto& list = selectedDirection == Direction::Across ? across : down;
  // 0 stands for no neighbour, at either end of the sequence or when the selected word has no
  // clue, so it cannot serve as a clue number.
  int32_t target = 0;
  Direction newDirection = selectedDirection;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].number != n) continue;
    if (arrow == "left") {
      if (selectedDirection == Direction::Across) {
        if (i > 0) target = across[i - 1].number;
      } else if (i > 0) {
        target = down[i - 1].number;
      } else if (!across.empty()) {
        target = across.back().number;
        newDirection = Direction::Across;
      }
    } else if (arrow == "right") {
      if (selectedDirection == Direction::Across) {
        if (i + 1 == across.size()) {
          if (!down.empty()) {
            target = down[0].number;
            newDirection = Direction::Down;
          }
        } else {
          target = across[i + 1].number;
        }
      } else if (i + 1 != down.size()) {
        target = down[i + 1].number;
      }
    }
  }
  if (target == 0) return;
  const CrosswordCell* cell = FirstNumberedCell(*activeCrossword, target);
  if (!cell) return;
  SetSelectedCell(cell->thisPos);
  SetSelectedDirection(newDirection, true);
}

// On a cell that belongs to a word in one direction only, the one-cell check turns the switch back
// at once.
void CrosswordController::OnSwitchDirectionsButtonClicked() {
  SetSelectedDirection(selectedDirection == Direction::Across ? Direction::Down : Direction::Across, true);
}

// The highlight is removed while the position is still known, then the position is dropped. The
// clue text is left alone, so the bar does not go blank while it slides out.
void CrosswordController::DeselectSelectedCell() {
  if (!selectedCellPos) return;
  UpdateSelectedCellsHighlightState(false);
  selectedCellPos.reset();
  UpdateHighlighedClueListItem();
  HideSelectedClue();
}

void CrosswordController::UpdateControlButtons() {
  // The icon shows where a press leads, not the current direction: while across is selected it is
  // the down icon.
  if (auto* img = switchDirectionIconImage.get())
    img->picture = selectedDirection == Direction::Across ? switchDirectionDownIcon : switchDirectionAcrossIcon;
  if (auto* l = showIncorrectButtonText.get())
    l->SetText(activeCrossword && activeCrossword->showIncorrect ? u"紅字代表錯誤" : u"觀看廣告即可顯示錯字");
}

// The shown flag changes when the slide starts, so the repeated calls from SetSelectedCell do not
// restart it.
void CrosswordController::ShowSelectedClue() {
  if (isSelectedClueShown) return;
  isSelectedClueShown = true;
  isSelectedClueAnimating = true;
  isSelectedClueAnimatingIn = true;
  selectedClueAnimTime = SelectedClueAnimationDuration;
}

// Starts the same countdown in the other direction; StepSelectedClueAnimation does the moving.
void CrosswordController::HideSelectedClue() {
  if (!isSelectedClueShown) return;
  isSelectedClueShown = false;
  isSelectedClueAnimating = true;
  isSelectedClueAnimatingIn = false;
  selectedClueAnimTime = SelectedClueAnimationDuration;
}

// Advances the slide by one frame. With the on-screen keyboard the bar itself moves, from its own
// height below its place up to 0. Without it the clue list's top edge moves down by that height to
// make room. Hiding reverses either movement.
void CrosswordController::StepSelectedClueAnimation() {
  if (!isSelectedClueAnimating) return;
  selectedClueAnimTime -= runtime().deltaTime();
  SceneObject* bar = selectedClueContainer.get();
  float h = bar ? bar->rect().size().y : 0;
  bool onScreen = UseOnScreenKeyboard();
  float from, to;
  if (onScreen) {
    from = isSelectedClueAnimatingIn ? h : 0;
    to = isSelectedClueAnimatingIn ? 0 : h;
  } else {
    from = isSelectedClueAnimatingIn ? 0 : h;
    to = isSelectedClueAnimatingIn ? h : 0;
  }
  float value;
  if (selectedClueAnimTime > 0) {
    float p = (SelectedClueAnimationDuration - selectedClueAnimTime) / SelectedClueAnimationDuration;
    // The movement starts fast and slows towards the end. Halfway through the time, 1 - 0.5 cubed
    // gives 0.875, so a bar 80 high has already covered 70.
    float eased = std::clamp(1 - (1 - p) * (1 - p) * (1 - p), 0.f, 1.f);
    value = from + (to - from) * eased;
  } else {
    // The last step takes the exact end value, so a long frame cannot leave the bar short of its
    // place or carry it past.
    value = to;
    isSelectedClueAnimating = false;
  }
  if (onScreen) {
    if (bar) bar->rect().anchoredPosition = {0, -value};
  } else if (SceneObject* list = clueListContainer.get()) {
    // Only the top edge is changed; the right edge keeps its offset.
    engine::Vec2 om = list->rect().offsetMax();
    list->rect().SetOffsetMax({om.x, -value});
  }
}

}  // namespace CrosswordGame
