/*
 * Runs a letter board: it builds tiles from the saved board data, turns pointer or keyboard traces
 * into words, and closes the gaps once a word is taken away. Both kinds of trace share one state
 * (start, end, traced cells) and end in FinishTrace, which hands the word and its cells to the
 * listeners. The Notify methods then animate the tiles or change the board. Letters live both in
 * the record and in grid_, and both take their final layout before the tiles arrive there.
 * numTilesMoving_ holds back tracing and the waiting routines meanwhile, and moveGeneration_ cuts
 * off callbacks and routines begun for a board since cleared.
 */
#include "games/tilefind/grid/grid_handler.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_events.h"
#include "games/tavolin/popup/popup_manager.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/object_pool.h"
#include "games/tavolin/utilities/utilities.h"
#include "games/tilefind/game/entry_card_watch.h"

namespace Tavolin::Tilefind {
using engine::SceneObject;
using engine::Vec2;

namespace {
constexpr int kPoolSize = 15;
// Frames something must stay over the board before it takes the keys.
constexpr int kCoveredFrames = 10;
// Gives the step of a trace along one axis: Sign(-3) is 0 - 1 = -1, and 0 means that axis stands
// still.
int Sign(int v) { return (v > 0) - (v < 0); }

// A board whose letters match its stated size.
bool WellFormed(const BoardData& b) {
  // Sizes of zero are refused too, because SetupGrid divides by both counts. A board that passes
  // can be indexed by any row below rows and any column below cols.
  if (b.rows <= 0 || b.cols <= 0 || static_cast<int32_t>(b.board.size()) != b.rows) return false;
  return std::all_of(b.board.begin(), b.board.end(), [&](const auto& row) { return static_cast<int32_t>(row.size()) == b.cols; });
}
}  // namespace

// Copies only the configuration and the listeners. The container, pool, cells and trace are left
// out, since they belong to the source's own board and the trace points into its cells; the copy
// builds its own in Initialize.
GridHandler::GridHandler(const GridHandler& o)
    : ComponentOf(o),
      engine::PointerHandler(o),
      engine::Selectable(o),
      letterTileTemplate(o.letterTileTemplate),
      keyboardExit(o.keyboardExit),
      cursorColor(o.cursorColor),
      cursorThickness(o.cursorThickness),
      OnSelectedWordChanged(o.OnSelectedWordChanged),
      OnWordSelected(o.OnWordSelected) {}

GridHandler::~GridHandler() = default;

// The navigation refs go through the map as well, because SetNavigationToSelf may have pointed
// them at this very component.
void GridHandler::RemapRefs(const engine::RefMap& map) {
  UIHelper::RemapRefs(map);
  map.Remap(letterTileTemplate, keyboardExit, navigationUp, navigationDown, navigationLeft, navigationRight);
  OnSelectedWordChanged.Remap(map);
  OnWordSelected.Remap(map);
}

// --- Set-up -------------------------------------------------------------------------------

void GridHandler::Initialize() {
  // The container doubles as the mark that set-up was done, so a second call changes nothing.
  if (gridContainer_) return;
  SceneObject& container = object().AddChild("grid_container");
  container.rect().Stretch();
  gridContainer_ = &container;
  // Presses between the tiles land on the handler, so a trace can start off the tiles.
  if (!object().GetComponent<engine::Graphic>()) object().AddComponent<engine::Image>().color = {0, 0, 0, 0};
  // Without a template the pool stays null. The handler still works, but SetupGrid then logs an
  // error and leaves the board empty.
  if (GridLetterTile* tile = letterTileTemplate.get()) {
    letterTilePool_ = std::make_shared<ObjectPool>(tile->object(), kPoolSize, container, PoolBehaviour::FadeGroup);
  } else {
    engine::Log::Error("[GridHandler] letterTileTemplate is not set on " + object().name() + ": no tile can be shown");
  }
  canvasCamera_ = Utilities::GetCanvasCamera(object());
  grid_.clear();
  selectedGridCells_.clear();
  selectableWords_.clear();
}

// The order matters: Clear has to deal with the old cells before the new record arrives, hints
// need the new cells in place, and the cursor must be clamped to the new size before it is drawn.
// Hints are drawn from the words last given to SetSelectableWords.
void GridHandler::Setup(std::shared_ptr<LevelSaveData> levelSaveData) {
  if (!gridContainer_) Initialize();
  Clear();
  activeLevelSaveData_ = std::move(levelSaveData);
  SetupGrid();
  UpdateTileHints(false);
  ClampCursor();
  PlaceCursor();
}

void GridHandler::Clear() {
  // The trace holds raw pointers into grid_, so it is unmarked and reset before the cells are
  // destroyed further down. Listeners are not told.
  if (selectState_ == SelectState::Selecting && !grid_.empty()) UnselectTraced();
  ResetTrace();
  keyboardTracing_ = false;
  if (letterTilePool_) {
    // Goes over the pool's objects and not over the cells, because a tile still playing its
    // removal has already been detached from its cell and would be missed.
    for (SceneObject* o : letterTilePool_->poolObjects()) {
      auto* marker = o->GetComponent<PoolObject>();
      if (marker && marker->isInPool) continue;
      if (auto* tile = o->GetComponent<GridLetterTile>()) tile->StopEffects();
      letterTilePool_->ReturnObjectToPool(*o);
    }
  }
  grid_.clear();
  // Moves and routines started for the old board no longer count.
  ++moveGeneration_;
  // Callbacks of the old generation no longer lower this count, so it must be zeroed here;
  // otherwise tracing would stay blocked on the new board.
  numTilesMoving_ = 0;
  shiftPending_ = false;
}

void GridHandler::SetupGrid() {
  const LevelSaveData* record = activeLevelSaveData_.get();
  if (!record || !record->boardData) return;  // no board yet: nothing to show or trace
  const BoardData& b = *record->boardData;
  if (!WellFormed(b)) {
    engine::Log::Error("[GridHandler] The board's letters do not match its " + std::to_string(b.rows) + " rows and " +
                       std::to_string(b.cols) + " columns; nothing is shown");
    return;
  }
  GridLetterTile* tmpl = letterTileTemplate.get();
  if (!tmpl || !letterTilePool_) {
    engine::Log::Error("[GridHandler] No tile template on " + object().name() + ": the board cannot be shown");
    return;
  }
  const Vec2 tileSize = tmpl->object().rect().size();
  const Vec2 area = object().rect().size();
  // The largest square that fits all columns and rows, but no larger than the template. With a 100
  // x 100 template, an area of 600 x 900 and 9 rows of 8 columns: min(100, 600/8, 100, 900/9) =
  // 75.
  activeTileSize_ = std::min({tileSize.x, area.x / static_cast<float>(b.cols), tileSize.y, area.y / static_cast<float>(b.rows)});
  const float s = TileScale();
  // Traces keep pointers to these cells, so the vectors must not be resized while a trace is held.
  // GetCellPosition also reads the column count from here, so this comes before any tile is
  // placed.
  grid_.assign(b.rows, std::vector<GridCell>(b.cols));
  for (int32_t r = 0; r < b.rows; ++r) {
    for (int32_t c = 0; c < b.cols; ++c) {
      GridCell& cell = grid_[r][c];
      cell.row = r;
      cell.col = c;
      cell.letter = b.board[r][c];
      cell.isBlank = cell.letter == 0;
      if (cell.isBlank) continue;
      SceneObject* o = letterTilePool_->GetObject(*gridContainer_);
      GridLetterTile* tile = o ? o->GetComponent<GridLetterTile>() : nullptr;
      // The cell keeps its letter even when no tile could be had. That is why other methods test
      // the tile separately from isBlank.
      if (!tile) continue;
      engine::UiRect& rt = o->rect();
      // Centre anchors make anchoredPosition count from the container's middle, as GetCellPosition
      // does. Scale and rotation are set anew because a pooled object may have been used before.
      rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
      rt.anchoredPosition = GetCellPosition(r, c);
      rt.localScale = {s, s, 1};
      rt.rotation = 0;
      tile->Setup(cell.letter);
      cell.letterTile = tile;
    }
  }
}

// Turns the cell size into a scale of the template: a 75 cell with a 100 template gives 0.75. A
// missing or sizeless template gives 1, which avoids dividing by zero.
float GridHandler::TileScale() const {
  const GridLetterTile* tmpl = letterTileTemplate.get();
  const Vec2 size = tmpl ? tmpl->object().rect().size() : Vec2{};
  if (size.x <= 0 || size.y <= 0) return 1;
  return std::min(activeTileSize_ / size.x, activeTileSize_ / size.y);
}

// Columns are centred on x = 0, while rows are stacked upwards from the container's bottom edge,
// so row 0 is the lowest. With tiles of 75, 8 columns and a height of 900, cell (0, 0) lies at x =
// -75 * 7 / 2 = -262.5 and y = 37.5 - 450 = -412.5.
Vec2 GridHandler::GetCellPosition(int32_t row, int32_t col) const {
  const int32_t cols = grid_.empty() ? 0 : static_cast<int32_t>(grid_.front().size());
  const float h = gridContainer_ ? gridContainer_->rect().size().y : object().rect().size().y;
  const float t = activeTileSize_;
  return {t * static_cast<float>(col) - t * static_cast<float>(cols - 1) / 2,
          t * static_cast<float>(row) + t / 2 - h / 2};
}

// Null stands for a place off the board. Callers rely on it to end a trace, a drop or a shift at
// the edge, so positions may be passed in unchecked.
GridCell* GridHandler::CellAt(int32_t row, int32_t col) {
  if (row < 0 || col < 0 || row >= static_cast<int32_t>(grid_.size())) return nullptr;
  auto& cells = grid_[row];
  return col < static_cast<int32_t>(cells.size()) ? &cells[col] : nullptr;
}

const GridCell* GridHandler::CellAt(int32_t row, int32_t col) const {
  return const_cast<GridHandler*>(this)->CellAt(row, col);
}

// Places off the board and cells without a tile are skipped, so the result can be shorter than the
// list passed in and must not be matched to it by index.
std::vector<GridLetterTile*> GridHandler::GetLetterTiles(const CellList& cells) const {
  std::vector<GridLetterTile*> tiles;
  for (const CellPos& p : cells)
    if (const GridCell* cell = CellAt(p[0], p[1]))
      if (GridLetterTile* tile = cell->letterTile.get()) tiles.push_back(tile);
  return tiles;
}

// Initialize empties this list, so words have to be handed over after it has run.
void GridHandler::SetSelectableWords(std::vector<SelectableWord> words) { selectableWords_ = std::move(words); }

void GridHandler::PlaySound(const char* id) {
  if (SoundManager::Exists(runtime()))
    if (SoundManager* sounds = SoundManager::Instance(runtime())) sounds->Play(id);
}

// --- Tracing ------------------------------------------------------------------------------

bool GridHandler::ScreenToContainer(Vec2 screen, Vec2& local) const {
  const SceneObject* container = gridContainer_.get();
  return container && container->rect().ScreenToLocalPoint(screen, local);
}

// Tests a square of one tile's size around each cell's centre. Blank cells are returned too, so
// the caller has to check isBlank; a point outside the board gives null.
GridCell* GridHandler::CellUnder(Vec2 p) {
  const float half = activeTileSize_ / 2;
  for (auto& row : grid_)
    for (GridCell& cell : row) {
      const Vec2 at = GetCellPosition(cell.row, cell.col);
      if (std::fabs(p.x - at.x) <= half && std::fabs(p.y - at.y) <= half) return &cell;
    }
  return nullptr;
}

// Unlike CellUnder, this finds a cell for a point off the board as well, so a trace goes on when
// the finger slides past the edge. Null comes back only for an empty grid.
GridCell* GridHandler::ClosestCell(Vec2 p) {
  GridCell* best = nullptr;
  float bestDistance = 0;
  for (auto& row : grid_)
    for (GridCell& cell : row) {
      const float d = (GetCellPosition(cell.row, cell.col) - p).Length();
      if (!best || d < bestDistance) {
        best = &cell;
        bestDistance = d;
      }
    }
  return best;
}

// Keeps a trace on one row or column by dropping the shorter distance. From start (2, 2), closest
// (5, 3) is 3 rows and 1 column away and becomes (5, 2); at (4, 4) the distances are equal and the
// row is kept, giving (2, 4). Needs selectStart_ to be set.
GridCell* GridHandler::SnapEnd(GridCell& closest) {
  GridCell& start = *selectStart_;
  if (closest.row == start.row || closest.col == start.col) return &closest;
  const int rowDistance = std::abs(closest.row - start.row);
  const int colDistance = std::abs(closest.col - start.col);
  return rowDistance > colDistance ? CellAt(closest.row, start.col) : CellAt(start.row, closest.col);
}

void GridHandler::UpdateSelected(Vec2 screenPosition) {
  if (grid_.empty()) return;
  Vec2 p;
  if (!ScreenToContainer(screenPosition, p)) return;
  // A trace can begin on a drag as well as on a press: a finger that lands on a blank cell or
  // beside the board starts tracing at the first letter it reaches.
  if (selectState_ == SelectState::None) {
    GridCell* cell = CellUnder(p);
    if (cell && !cell->isBlank) {
      selectStart_ = cell;
      selectState_ = SelectState::Selecting;
    }
  }
  if (selectState_ == SelectState::Selecting)
    if (GridCell* closest = ClosestCell(p)) selectEnd_ = SnapEnd(*closest);
  if (selectStart_) {
    // The old marks come off first, so that tiles the trace has drawn back from lose theirs;
    // SetSelectedTiles then marks those still covered.
    UnselectTraced();
    SetSelectedTiles(selectStart_, selectEnd_ ? selectEnd_ : selectStart_);
  }
}

// Reads the list of traced cells, so it has to run before ResetTrace or SetSelectedTiles replaces
// that list.
void GridHandler::UnselectTraced() {
  for (GridCell* cell : selectedGridCells_)
    if (GridLetterTile* tile = cell->letterTile.get()) tile->SetSelected(false, false);
}

// Walks from start towards end one cell at a time and stops early at a blank cell. From (2, 1) to
// (2, 4) it takes columns 1 to 4, but with a blank at column 3 only 1 and 2. The two cells must
// share a row or column, as SnapEnd ensures, or the walk could miss its end.
void GridHandler::SetSelectedTiles(GridCell* start, GridCell* end) {
  const std::vector<GridCell*> previous = selectedGridCells_;
  selectedWord_.clear();
  selectedGridCells_.clear();
  const int dRow = Sign(end->row - start->row);
  const int dCol = Sign(end->col - start->col);
  for (GridCell* cell = start; cell && !cell->isBlank;) {
    // The previous trace is compared so that only tiles that have just joined are raised to the
    // front and reported as new; the others are merely marked again.
    const bool isNew = std::find(previous.begin(), previous.end(), cell) == previous.end();
    if (GridLetterTile* tile = cell->letterTile.get()) {
      if (isNew) tile->object().MoveLast();
      tile->SetSelected(true, isNew);
    }
    selectedWord_.push_back(cell->letter);
    selectedGridCells_.push_back(cell);
    // When start and end are the same cell both steps are 0, so this break is what ends the loop.
    if (cell == end) break;
    cell = CellAt(cell->row + dRow, cell->col + dCol);
  }
  // Only a change in length is heard: growing from 2 to 3 letters plays the first sound, while a
  // trace that swings to another direction at the same length is silent. The event below goes out
  // on every update, even when the word is unchanged.
  if (selectedGridCells_.size() > previous.size()) PlaySound("tile-selected");
  else if (selectedGridCells_.size() < previous.size()) PlaySound("tile-deselected");
  OnSelectedWordChanged.Invoke(selectedWord_);
}

// Clears the state only. Tiles keep their marks and listeners hear nothing, so callers see to
// those themselves.
void GridHandler::ResetTrace() {
  selectState_ = SelectState::None;
  selectStart_ = nullptr;
  selectEnd_ = nullptr;
  selectedWord_.clear();
  selectedGridCells_.clear();
}

void GridHandler::ReleaseSelected(Vec2 screenPosition) {
  // The point of release still counts, so the trace is brought up to date before it is handed
  // over.
  UpdateSelected(screenPosition);
  FinishTrace();
}

// Word and cell positions are copied and the trace is reset before the listeners run. A listener
// may therefore remove the word or set up another board without the trace holding pointers to
// cells that are gone.
void GridHandler::FinishTrace() {
  if (selectState_ == SelectState::Selecting) {
    UnselectTraced();
    const engine::Text word = selectedWord_;
    CellList cells;
    for (const GridCell* cell : selectedGridCells_) cells.push_back({cell->row, cell->col});
    ResetTrace();
    OnWordSelected.Invoke(word, cells);
  }
  ResetTrace();
}

// Ends a trace without offering its word: OnWordSelected stays silent, and listeners get an empty
// word through OnSelectedWordChanged instead. With no trace running nothing is sent.
void GridHandler::DropTrace() {
  const bool wasTracing = selectState_ == SelectState::Selecting;
  if (wasTracing) UnselectTraced();
  ResetTrace();
  keyboardTracing_ = false;
  if (wasTracing) OnSelectedWordChanged.Invoke(selectedWord_);
}

bool GridHandler::TracedBy(const engine::PointerEvent& e) {
  // One finger traces: the others are ignored until it lets go.
  if (selectState_ == SelectState::None) tracePointer_ = e.pointerId;
  return e.pointerId == tracePointer_;
}

// A keyboard trace is dropped before TracedBy is asked, because TracedBy adopts a new pointer only
// when no trace is running. While tiles move the press only hides the cursor.
void GridHandler::OnPointerDown(const engine::PointerEvent& e) {
  cursorShown_ = false;
  PlaceCursor();
  if (numTilesMoving_ > 0) return;
  if (keyboardTracing_) DropTrace();
  if (!TracedBy(e)) return;
  UpdateSelected(e.screenPosition);
}

void GridHandler::OnDrag(const engine::PointerEvent& e) {
  if (numTilesMoving_ > 0 || keyboardTracing_ || !TracedBy(e)) return;
  UpdateSelected(e.screenPosition);
}

void GridHandler::OnPointerUp(const engine::PointerEvent& e) {
  if (keyboardTracing_ || !TracedBy(e)) return;
  // Released while tiles move: the trace ends unjudged, so the next press starts afresh.
  if (numTilesMoving_ > 0) {
    DropTrace();
    return;
  }
  ReleaseSelected(e.screenPosition);
}

// --- Notifications ------------------------------------------------------------------------

void GridHandler::NotifyWordNotValid(const CellList& cells) {
  for (GridLetterTile* tile : GetLetterTiles(cells)) tile->Shake();
}

void GridHandler::NotifyWordAlreadyFound(const CellList& cells) {
  for (GridLetterTile* tile : GetLetterTiles(cells)) tile->Twist();
}

void GridHandler::ReturnTile(SceneObject& tile) {
  if (letterTilePool_) letterTilePool_->ReturnObjectToPool(tile);
}

// Empties the cells in grid_ and in the record at once; each tile goes back to the pool later,
// when its removal has finished. The bounds of the emptied cells tell RepositionTiles what to
// close. Places off the board are logged and skipped, and if none was valid maxRow is still -1 and
// nothing moves.
void GridHandler::NotifyWordFound(const CellList& cells) {
  LevelSaveData* record = activeLevelSaveData_.get();
  if (!record || !record->boardData || grid_.empty()) return;
  BoardData& b = *record->boardData;
  int32_t minRow = INT32_MAX, maxRow = -1, minCol = INT32_MAX, maxCol = -1;
  for (const CellPos& p : cells) {
    GridCell* cell = CellAt(p[0], p[1]);
    if (!cell) {
      engine::Log::Warning("[GridHandler] NotifyWordFound: no cell at row " + std::to_string(p[0]) + " col " +
                           std::to_string(p[1]));
      continue;
    }
    if (GridLetterTile* tile = cell->letterTile.get()) {
      // The ref is tested when the callback runs, as the handler may be gone by then.
      engine::Ref<GridHandler> self(this);
      tile->Remove([self](SceneObject& o) {
        if (self) self->ReturnTile(o);
      });
    }
    cell->letterTile.Reset();
    cell->letter = 0;
    cell->isBlank = true;
    b.board[cell->row][cell->col] = 0;
    minRow = std::min(minRow, cell->row);
    maxRow = std::max(maxRow, cell->row);
    minCol = std::min(minCol, cell->col);
    maxCol = std::max(maxCol, cell->col);
  }
  if (maxRow < 0) return;
  RepositionTiles(minCol, maxCol, minRow, maxRow);
}

// Expects the cells to form one straight, unbroken run, so that every column in the bounds lost
// the same number of letters. A word along row 2 lets each of its columns fall by 1 from row 3;
// one standing on rows 1 to 3 lets its column fall by 3 from row 4. Only a word that touched row 0
// can leave a column empty, hence the test for it.
void GridHandler::RepositionTiles(int32_t minCol, int32_t maxCol, int32_t minRow, int32_t maxRow) {
  for (int32_t col = minCol; col <= maxCol; ++col) DropTiles(col, maxRow + 1, maxRow - minRow + 1);
  int32_t first = -1, last = -1;
  if (minRow == 0 && IsShiftNeeded(first, last)) {
    // The record is shifted at once, so it already holds the final layout while the tiles are
    // still falling. grid_ is left as it is here, and the routine later reads the same blanks from
    // it to move the tiles alike.
    ShiftTiles(first, last, ShiftMode::BoardData);
    shiftPending_ = true;
    StartRoutine(WaitForDropThenShiftTiles(first, last));
  }
}

// Works upwards so that each target is free by the time it is needed: with n = 2 from row 3, row 3
// goes to 1, 4 to 2, and 5 to the 3 just vacated. Letters are stacked without holes, so the first
// blank ends the column.
void GridHandler::DropTiles(int32_t col, int32_t firstRow, int32_t n) {
  BoardData& b = *activeLevelSaveData_->boardData;
  for (int32_t row = firstRow; row < static_cast<int32_t>(grid_.size()); ++row) {
    GridCell* from = CellAt(row, col);
    GridCell* to = CellAt(row - n, col);
    if (!from || from->isBlank || !to) break;
    b.board[row - n][col] = b.board[row][col];
    b.board[row][col] = 0;
    MoveTile(*from, *to);
  }
}

// The cells change at once and only the tile takes time to travel, so code that reads grid_ sees
// the final layout. The record is not touched; callers keep it in step. The two cells must differ,
// or the letter would be wiped.
void GridHandler::MoveTile(GridCell& from, GridCell& to) {
  GridLetterTile* tile = from.letterTile.get();
  to.letterTile = tile;
  to.letter = from.letter;
  to.isBlank = false;
  from.letterTile.Reset();
  from.letter = 0;
  from.isBlank = true;
  if (tile) StartMove(*tile, to);
}

// The count rises before the move starts, so a callback that came immediately would still balance.
// If the board is cleared with 3 tiles in flight and the new one has 2 moving, the 3 late
// callbacks carry the old generation and leave the 2 alone.
void GridHandler::StartMove(GridLetterTile& tile, const GridCell& to) {
  ++numTilesMoving_;
  engine::Ref<GridHandler> self(this);
  const int32_t generation = moveGeneration_;
  tile.Move(GetCellPosition(to.row, to.col), [self, generation](SceneObject&) {
    if (self && self->moveGeneration_ == generation && self->numTilesMoving_ > 0) --self->numTilesMoving_;
  });
}

// The bottom row is enough, because a column with nothing at the bottom is empty. With letters in
// columns 0 and 3 of 5, first is 0, the gap 1 and last 3, so a shift is needed; with letters in 0
// and 1 the gap is 2, beyond last, and none is. A single lettered column leaves last at -1.
bool GridHandler::IsShiftNeeded(int32_t& first, int32_t& last) const {
  first = -1;
  last = -1;
  int32_t gap = -1;
  if (grid_.empty()) return false;
  const auto& bottom = grid_.front();
  for (int32_t col = 0; col < static_cast<int32_t>(bottom.size()); ++col) {
    if (!bottom[col].isBlank) {
      if (first < 0) first = col;
      else last = col;
    } else if (first >= 0 && gap < 0) {
      gap = col;
    }
  }
  return gap >= 0 && gap < last;
}

// Counts the blank columns passed so far and moves each lettered one by that number, always into
// space already vacated. With 6 columns and letters in 0, 2 and 3, the right has more room (6 - 3
// > 0 + 1), so 3 and 2 stay and column 0 moves to 1. Equal room on both sides closes the gap to
// the left.
void GridHandler::ShiftTiles(int32_t first, int32_t last, ShiftMode mode) {
  const int32_t cols = grid_.empty() ? 0 : static_cast<int32_t>(grid_.front().size());
  int32_t blanks = 0;
  if (cols - last > first + 1) {
    // More empty columns on the right: the columns left of the gap move right.
    for (int32_t col = last; col >= first; --col) {
      if (grid_[0][col].isBlank) ++blanks;
      else if (blanks > 0) ShiftColumn(col, blanks, mode);
    }
  } else {
    for (int32_t col = first; col <= last; ++col) {
      if (grid_[0][col].isBlank) ++blanks;
      else if (blanks > 0) ShiftColumn(col, -blanks, mode);
    }
  }
}

// One call changes either the record or the cells with their tiles, never both, so a complete
// shift takes a pass in each mode.
void GridHandler::ShiftColumn(int32_t col, int32_t amount, ShiftMode mode) {
  BoardData& b = *activeLevelSaveData_->boardData;
  for (int32_t row = 0; row < static_cast<int32_t>(grid_.size()); ++row) {
    GridCell* from = CellAt(row, col);
    GridCell* to = CellAt(row, col + amount);
    if (!from || from->isBlank || !to) break;
    if (mode == ShiftMode::BoardData) {
      b.board[row][col + amount] = b.board[row][col];
      b.board[row][col] = 0;
    } else {
      MoveTile(*from, *to);
    }
  }
}

engine::Routine GridHandler::WaitForDropThenShiftTiles(int32_t first, int32_t last) {
  const int32_t generation = moveGeneration_;
  co_await engine::WaitUntil([this] { return numTilesMoving_ == 0; });
  // A new generation means that the board was cleared during the wait, so first and last no longer
  // apply; Clear has already lowered shiftPending_.
  if (generation != moveGeneration_) co_return;
  // Lowered in the same step that starts the column moves, so a waiting shuffle cannot slip in
  // between the drop and the shift.
  shiftPending_ = false;
  ShiftTiles(first, last, ShiftMode::Tiles);
}

// --- Shuffle ------------------------------------------------------------------------------

void GridHandler::NotifyNewBoardData() { StartRoutine(WaitForMovesThenShuffle()); }

// Expects the record to hold the new letters already. It lets falling tiles and a pending column
// shift finish first, and brings the hints up to date only once the shuffled tiles have arrived.
engine::Routine GridHandler::WaitForMovesThenShuffle() {
  int32_t generation = moveGeneration_;
  co_await engine::WaitUntil([this] { return numTilesMoving_ == 0 && !shiftPending_; });
  if (generation != moveGeneration_) co_return;
  ShuffleBoard();
  generation = moveGeneration_;  // a full set-up (a board of another size) starts afresh
  co_await engine::WaitUntil([this] { return numTilesMoving_ == 0; });
  if (generation != moveGeneration_) co_return;
  UpdateTileHints(true);
}

// Reuses the tiles by queueing them per letter and dealing them out again row by row. If a row ABA
// becomes AAB, the queues are A: first, third and B: second, so the new cells get the first, third
// and second tile. WellFormed also guards the indexing of the new letters below.
void GridHandler::ShuffleBoard() {
  LevelSaveData* record = activeLevelSaveData_.get();
  if (!record || !record->boardData) return;
  const BoardData& b = *record->boardData;
  const int32_t rows = static_cast<int32_t>(grid_.size());
  const int32_t cols = grid_.empty() ? 0 : static_cast<int32_t>(grid_.front().size());
  if (!WellFormed(b) || b.rows != rows || b.cols != cols) {
    // The cells keep the size of the board that was set up: another size needs a set-up.
    Setup(activeLevelSaveData_);
    return;
  }
  // Must come before the cells are emptied, because taking the marks off needs the cells' tiles.
  if (selectState_ == SelectState::Selecting) DropTrace();
  std::map<char16_t, std::deque<GridLetterTile*>> tilesByLetter;
  for (auto& row : grid_)
    for (GridCell& cell : row) {
      if (cell.isBlank) continue;
      if (GridLetterTile* tile = cell.letterTile.get()) tilesByLetter[cell.letter].push_back(tile);
      cell.letterTile.Reset();
      cell.letter = 0;
      cell.isBlank = true;
    }
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) {
      const char16_t letter = b.board[r][c];
      if (letter == 0) continue;
      GridCell& cell = grid_[r][c];
      std::deque<GridLetterTile*>& queue = tilesByLetter[letter];
      GridLetterTile* tile = nullptr;
      if (!queue.empty()) {
        tile = queue.front();
        queue.pop_front();
      } else if (SceneObject* o = letterTilePool_ ? letterTilePool_->GetObject(*gridContainer_) : nullptr) {
        // The new board holds a letter the old one did not: a tile of its own, in place.
        engine::Log::Warning("[GridHandler] The new board has a letter the tiles did not show; a tile is added");
        tile = o->GetComponent<GridLetterTile>();
        if (tile) {
          engine::UiRect& rt = o->rect();
          rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
          rt.anchoredPosition = GetCellPosition(r, c);
          const float s = TileScale();
          rt.localScale = {s, s, 1};
        }
      }
      cell.letter = letter;
      cell.isBlank = false;
      if (!tile) continue;
      tile->Setup(letter);
      cell.letterTile = tile;
      StartMove(*tile, cell);
    }
  // What remains in the queues belongs to no cell any more and would otherwise stay on the board.
  for (auto& [letter, queue] : tilesByLetter)
    for (GridLetterTile* tile : queue) {
      engine::Log::Warning("[GridHandler] The new board lacks a letter the tiles showed; its tile is put away");
      tile->StopEffects();
      ReturnTile(tile->object());
    }
}

// --- Hints --------------------------------------------------------------------------------

GridCell* GridHandler::CellOfLetter(const SelectableWord& word, int32_t i) {
  // The start is the word's lowest row or leftmost column, and a reversed word is counted from its
  // far end. For a reversed three-letter word along a row from column 2, letter 0 has offset 2 and
  // lies in column 4, while letter 2 lies in column 2.
  const int32_t length = static_cast<int32_t>(word.word.size());
  if (i < 0 || i >= length) return nullptr;
  const int32_t offset = word.isReversed ? length - 1 - i : i;
  GridCell* cell = word.isVertical ? CellAt(word.startRow + offset, word.startCol) : CellAt(word.startRow, word.startCol + offset);
  // A word that no longer lies there marks nothing.
  return cell && !cell->isBlank && cell->letter == word.word[i] ? cell : nullptr;
}

void GridHandler::ShowHint(const SelectableWord& word, int32_t letterIndex, bool animate) {
  if (GridCell* cell = CellOfLetter(word, letterIndex))
    if (GridLetterTile* tile = cell->letterTile.get()) tile->ShowHint(animate);
}

// The hint stored for a word is the index of its last revealed letter, so 0 marks one letter and 2
// marks three; a negative value marks none. All hinted cells are gathered before any tile changes,
// so a cell shared by two words stays marked if either asks for it.
void GridHandler::UpdateTileHints(bool animate) {
  const LevelSaveData* record = activeLevelSaveData_.get();
  if (!record || record->tileHints.empty() || grid_.empty()) return;
  std::vector<const GridCell*> hinted;
  for (const SelectableWord& word : selectableWords_) {
    auto it = record->tileHints.find(word.word);
    if (it == record->tileHints.end() || it->second < 0) continue;
    const int32_t last = std::min<int32_t>(it->second, static_cast<int32_t>(word.word.size()) - 1);
    for (int32_t i = 0; i <= last; ++i)
      if (const GridCell* cell = CellOfLetter(word, i)) hinted.push_back(cell);
  }
  for (auto& row : grid_)
    for (GridCell& cell : row) {
      GridLetterTile* tile = cell.isBlank ? nullptr : cell.letterTile.get();
      if (!tile) continue;
      const bool shouldShow = std::find(hinted.begin(), hinted.end(), &cell) != hinted.end();
      if (shouldShow && !tile->IsHintDisplayed()) tile->ShowHint(animate);
      else if (!shouldShow && tile->IsHintDisplayed()) tile->HideHint(animate);
    }
}

// --- Keyboard and gamepad -----------------------------------------------------------------

bool GridHandler::HasKeyboard() const {
  // The board has the keys exactly while it is the selected control.
  return runtime().hasUiEvents() && runtime().uiEvents().selected() == this;
}

bool GridHandler::CanSelect() const { return IsLive() && !grid_.empty(); }

void GridHandler::SetNavigationToSelf(bool on) {
  // The board keeps the selection: the arrows move its cursor, not the selection.
  engine::Component* self = on ? static_cast<engine::Component*>(this) : nullptr;
  navigationUp = self;
  navigationDown = self;
  navigationLeft = self;
  navigationRight = self;
}

void GridHandler::OnSelected() {
  SetNavigationToSelf(true);
  cursorShown_ = true;
  ClampCursor();
  PlaceCursor();
}

// Only a keyboard trace is dropped; one made by the pointer does not depend on the selection and
// goes on.
void GridHandler::OnDeselected() {
  SetNavigationToSelf(false);
  if (keyboardTracing_) DropTrace();
  cursorShown_ = false;
  PlaceCursor();
}

void GridHandler::OnDisabled() {
  // Hidden or going: a trace ends quietly (the scene may be coming down, its listeners with it).
  if (selectState_ == SelectState::Selecting && !grid_.empty()) UnselectTraced();
  // Cleared before the selection is given up, so that a deselection that follows finds no keyboard
  // trace to drop and no listener is called.
  ResetTrace();
  keyboardTracing_ = false;
  if (runtime().hasUiEvents() && runtime().uiEvents().selected() == this) runtime().uiEvents().SetSelected(nullptr);
  SetNavigationToSelf(false);
}

// Works as a switch: the first press starts a trace of one letter at the cursor, the arrows
// stretch it, and the next press ends it.
void GridHandler::OnSubmit() {
  if (grid_.empty()) return;
  cursorShown_ = true;
  PlaceCursor();
  if (keyboardTracing_) {
    KeyboardRelease();
    return;
  }
  // A press while tiles fall is ignored, as is one while the pointer traces.
  if (numTilesMoving_ > 0 || selectState_ == SelectState::Selecting) return;
  GridCell* cell = CellAt(cursorRow_, cursorCol_);
  if (!cell || cell->isBlank) return;
  selectStart_ = cell;
  selectEnd_ = cell;
  selectState_ = SelectState::Selecting;
  keyboardTracing_ = true;
  SetSelectedTiles(cell, cell);
}

void GridHandler::KeyboardRelease() {
  // Lowered before FinishTrace calls the listeners, and FinishTrace itself does not touch it.
  keyboardTracing_ = false;
  if (numTilesMoving_ > 0) {
    DropTrace();
    return;
  }
  FinishTrace();
}

void GridHandler::KeyboardCancel() { DropTrace(); }

void GridHandler::MoveCursor(int32_t dRow, int32_t dCol) {
  cursorShown_ = true;
  cursorRow_ += dRow;
  cursorCol_ += dCol;
  ClampCursor();
  if (keyboardTracing_ && selectStart_ && numTilesMoving_ == 0) {
    // The trace follows the cursor by the pointer's rules; the cursor stays on the trace's end.
    if (GridCell* cursorCell = CellAt(cursorRow_, cursorCol_)) {
      // If the trace cannot follow, the cursor is pulled back. With a trace from (0, 0) to (0, 2),
      // pressing up gives (1, 2), which snaps to (0, 2) again. A blank cell on the way likewise
      // holds the cursor at the last letter before it.
      selectEnd_ = SnapEnd(*cursorCell);
      UnselectTraced();
      SetSelectedTiles(selectStart_, selectEnd_);
      if (!selectedGridCells_.empty()) {
        cursorRow_ = selectedGridCells_.back()->row;
        cursorCol_ = selectedGridCells_.back()->col;
      }
    }
  } else if (keyboardTracing_) {
    cursorRow_ -= dRow;  // the trace waits for the tiles: so does the cursor
    cursorCol_ -= dCol;
  }
  PlaceCursor();
}

// An empty board puts the cursor at (0, 0). The inner max keeps the upper bound from becoming -1,
// which std::clamp does not allow.
void GridHandler::ClampCursor() {
  const int32_t rows = static_cast<int32_t>(grid_.size());
  const int32_t cols = grid_.empty() ? 0 : static_cast<int32_t>(grid_.front().size());
  cursorRow_ = std::clamp(cursorRow_, 0, std::max(0, rows - 1));
  cursorCol_ = std::clamp(cursorCol_, 0, std::max(0, cols - 1));
}

// Prefers the configured exit if it is live and can be selected, and otherwise takes the control
// whose centre is nearest to the board's. If there is none, the selection is simply emptied.
void GridHandler::LeaveBoard() {
  if (keyboardTracing_) DropTrace();
  if (!runtime().hasUiEvents()) return;
  engine::UiEvents& events = runtime().uiEvents();
  engine::Component* target = keyboardExit.get();
  if (target && !(target->IsLive() && dynamic_cast<engine::Selectable*>(target) &&
                  dynamic_cast<engine::Selectable*>(target)->CanSelect()))
    target = nullptr;
  if (!target) {
    // The nearest other control.
    const Vec2 from = rect().WorldRect().center();
    float best = 0;
    for (SceneObject* o : events.DrawOrder())
      for (auto& c : o->components()) {
        auto* s = dynamic_cast<engine::Selectable*>(c.get());
        if (!s || c.get() == this || !c->IsLive() || !s->CanSelect()) continue;
        const float d = (c->rect().WorldRect().center() - from).Length();
        if (!target || d < best) {
          target = c.get();
          best = d;
        }
      }
  }
  events.SetSelected(target);
}

// Builds the frame once, when it is first needed: a child with four bars, each anchored to one
// edge. PlaceCursor gives it its place and size.
void GridHandler::EnsureCursor() {
  if (cursor_) return;
  SceneObject& c = object().AddChild("grid_cursor");
  c.rect().Place({0.5f, 0.5f}, {0, 0}, {100, 100});
  const struct {
    const char* name;
    Vec2 anchorMin, anchorMax;
  } sides[] = {{"top", {0, 1}, {1, 1}}, {"bottom", {0, 0}, {1, 0}}, {"left", {0, 0}, {0, 1}}, {"right", {1, 0}, {1, 1}}};
  for (const auto& side : sides) {
    SceneObject& bar = c.AddChild(side.name);
    bar.rect().anchorMin = side.anchorMin;
    bar.rect().anchorMax = side.anchorMax;
    auto& image = bar.AddComponent<engine::Image>();
    // The bars lie over the tiles and must not catch presses meant for the board.
    image.raycastTarget = false;
    image.color = cursorColor;
  }
  c.SetActive(false);
  cursor_ = &c;
}

// Decides afresh whether the cursor shows, so it can be called after any change to the cursor, the
// selection or the grid.
void GridHandler::PlaceCursor() {
  const bool show = cursorShown_ && !grid_.empty() && HasKeyboard();
  if (!show) {
    if (SceneObject* c = cursor_.get()) c->SetActive(false);
    return;
  }
  EnsureCursor();
  SceneObject& c = *cursor_;
  c.MoveLast();
  // The cursor hangs from this object and the tiles from the container, but the container is
  // stretched over the object, so the same coordinates suit both.
  c.rect().anchoredPosition = GetCellPosition(cursorRow_, cursorCol_);
  c.rect().SetSize({activeTileSize_, activeTileSize_});
  const float t = cursorThickness;
  for (size_t i = 0; i < c.ChildCount(); ++i) {
    SceneObject& bar = *c.Child(i);
    // Relies on the bar names given in EnsureCursor; they have to be changed together.
    const bool horizontal = bar.name() == "top" || bar.name() == "bottom";
    // Each bar lies along its edge, inside the cell.
    bar.rect().pivot = {bar.rect().anchorMin.x, bar.rect().anchorMin.y};
    bar.rect().anchoredPosition = {0, 0};
    bar.rect().sizeDelta = horizontal ? Vec2{0, t} : Vec2{t, 0};
    if (auto* image = bar.GetComponent<engine::Image>()) image->color = cursorColor;
  }
  c.SetActive(true);
}

bool GridHandler::Covered() {
  // An open popup or glossary entry card has the keys; so has anything else that stays drawn over the board's centre
  // and takes the pointer there (an overlay) for a moment, but not a piece flying past.
  if (PopupManager::Exists(runtime()))
    if (PopupManager* popups = PopupManager::Instance(runtime()); popups && !popups->activePopups().empty()) return true;
  if (EntryCardTakesKeys(runtime())) return true;
  if (!runtime().hasUiEvents()) return false;
  const engine::UiEvents& events = runtime().uiEvents();
  bool over = false;
  // A hit on the board's own object or on its children, such as tiles, does not count as cover.
  // Anything else must also be drawn later than the board.
  SceneObject* hit = events.HitTest(rect().ScreenRect().center());
  if (hit && hit != &object() && !hit->IsDescendantOf(object())) {
    const std::vector<SceneObject*> order = events.DrawOrder();
    const auto self = std::find(order.begin(), order.end(), &object());
    const auto other = std::find(order.begin(), order.end(), hit);
    over = self != order.end() && other != order.end() && other > self;
  }
  // Counts frames in a row: nine covered frames followed by a clear one start again from 0.
  // OnFrame calls this once per frame, and a second call in the same frame would shorten the wait.
  coveredFrames_ = over ? coveredFrames_ + 1 : 0;
  return coveredFrames_ >= kCoveredFrames;
}

void GridHandler::OnFrame() {
  if (!HasKeyboard()) {
    if (SceneObject* c = cursor_.get(); c && c->activeSelf()) c->SetActive(false);
    return;
  }
  if (Covered()) {
    coveredFrames_ = 0;
    if (keyboardTracing_) DropTrace();
    // Giving up the selection also makes HasKeyboard false, so the following frames stop at the
    // first test. That test has already shown that the UI events exist.
    runtime().uiEvents().SetSelected(nullptr);
    return;
  }
  StepKeyboard();
}

void GridHandler::StepKeyboard() {
  engine::Input& in = runtime().input();
  for (const engine::KeyEvent& k : in.keyEvents()) {
    // Tab is handled before everything else, as leaving the board ends its claim to the other keys
    // of this frame.
    if (k.down && k.key == engine::Key::Tab) {
      LeaveBoard();
      return;
    }
  }
  // Backspace drops a trace too: Escape is also the back key, which the screens act on.
  const bool backspace = std::any_of(in.keyEvents().begin(), in.keyEvents().end(),
                                     [](const engine::KeyEvent& k) { return k.down && k.key == engine::Key::Backspace; });
  if ((in.GetButtonDown("Cancel") || backspace) && keyboardTracing_) KeyboardCancel();
  // As the selection system moves: held axes repeat, each arrow key press is a move of its own.
  const Vec2 held{in.GetAxis("Horizontal"), in.GetAxis("Vertical")};
  Vec2 axis = held;
  // Of several arrows pressed in one frame the last one wins, and it replaces the held axis
  // altogether.
  for (const engine::KeyEvent& k : in.keyEvents()) {
    if (!k.down) continue;
    if (k.key == engine::Key::Left) axis = {-1, 0};
    if (k.key == engine::Key::Right) axis = {1, 0};
    if (k.key == engine::Key::Up) axis = {0, 1};
    if (k.key == engine::Key::Down) axis = {0, -1};
  }
  const bool moved = std::fabs(axis.x) > 0.5f || std::fabs(axis.y) > 0.5f;
  const bool wasMoved = std::fabs(lastAxis_.x) > 0.5f || std::fabs(lastAxis_.y) > 0.5f;
  // Unscaled time keeps the repeat rate the same when game time is slowed or stopped.
  axisRepeat_ -= runtime().time().unscaledDeltaTime;
  lastAxis_ = held;
  if (!moved || (wasMoved && axisRepeat_ > 0)) return;
  // A held direction moves at once, again after 0.5 seconds, and then every 0.1 seconds.
  axisRepeat_ = wasMoved ? 0.1f : 0.5f;
  // One step goes along one axis only, sideways when both are equal. Up adds to the row because
  // row 0 is at the bottom.
  if (std::fabs(axis.x) >= std::fabs(axis.y)) MoveCursor(0, axis.x > 0 ? 1 : -1);
  else MoveCursor(axis.y > 0 ? 1 : -1, 0);
}

}  // namespace Tavolin::Tilefind
