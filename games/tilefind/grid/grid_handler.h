#pragma once
// The board of the active level as letter tiles. The player traces a word by pressing on a tile
// and dragging along its row or column (or, from the keyboard or a gamepad, with a cursor);
// the letters and their cells go to the level controller, which tells the board what to show:
// a shake, a twist, or the removal of the tiles, after which the tiles above fall and emptied
// columns close up. The record's board is kept equal to what the tiles show at rest, so the
// saved board always matches. A new board for a shuffle moves the existing tiles to their new
// cells; tile hints mark the letters the tile hint has given.
//
// Keyboard and gamepad: the handler is a control of the selection system. While it is the
// selected control the arrow keys move a cursor over the cells (the selection stays on the
// board; the arrows never reach the other controls), "Submit" starts a trace at the cursor and
// ends it again (as a release), the arrows extend or shorten a trace along its row or column,
// "Cancel" (or Backspace, since Escape is also the back key) drops a trace without judging it,
// and Tab hands the selection to `keyboardExit` (or, when unset, to the nearest other control).
// An open popup, or an overlay that stays drawn over the board, takes the selection away.
// The handler's object takes presses between the tiles (a clear image is added when it has no
// graphic). A tile's background and its letter label sit on different objects (each colour
// change animates its object's first graphic).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/text.h"
#include "engine/ui/pointer.h"
#include "games/tavolin/ui/ui_helper.h"
#include "games/tilefind/data/level_save_data.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/grid/grid_cell.h"
#include "games/tilefind/grid/grid_letter_tile.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace Tavolin {
class ObjectPool;
}

namespace Tavolin::Tilefind {

enum class SelectState { None = 0, Selecting = 1 };

// A board cell as the grid and the controller pass it: {row, col}.
using CellPos = std::array<int32_t, 2>;
using CellList = std::vector<CellPos>;

class GridHandler : public engine::ComponentOf<GridHandler, UIHelper>,
                    public engine::PointerHandler,
                    public engine::Selectable {
 public:
  static constexpr const char* kTypeName = "GridHandler";
  GridHandler() = default;
  // A copy has the configuration (and the listeners set in the scene), no board and no pool.
  GridHandler(const GridHandler& o);
  ~GridHandler() override;

  // --- Configuration -------------------------------------------------------------------
  engine::Ref<GridLetterTile> letterTileTemplate;
  // Where Tab sends the selection when the board has the keyboard; none: the nearest control.
  engine::Ref<engine::Component> keyboardExit;
  engine::Color cursorColor{1.0f, 0.78f, 0.2f, 1};
  float cursorThickness = 8;  // in the container's units

  // --- Events --------------------------------------------------------------------------
  // The traced letters so far, on every rebuild of the trace.
  engine::Event<const engine::Text&> OnSelectedWordChanged;
  // A finished trace: its letters and cells, in trace order.
  engine::Event<const engine::Text&, const CellList&> OnWordSelected;

  // --- Operations ----------------------------------------------------------------------
  // Once, from the controller's initialisation: "grid_container", the pool of 15 tiles, the
  // canvas camera.
  void Initialize();
  // Clear, then show the record's board (the record is kept and changed in place).
  void Setup(std::shared_ptr<LevelSaveData> levelSaveData);
  // Every tile back to the pool; no cells, no trace.
  void Clear();
  void NotifyWordNotValid(const CellList& cells);
  void NotifyWordAlreadyFound(const CellList& cells);
  // Removes the tiles of the cells; the tiles above fall and emptied columns close up.
  void NotifyWordFound(const CellList& cells);
  // The record holds a new board for a shuffle: starts WaitForMovesThenShuffle.
  void NotifyNewBoardData();
  void SetSelectableWords(std::vector<SelectableWord> words);
  // Marks the tile of letter `letterIndex` of the word as hinted.
  void ShowHint(const SelectableWord& word, int32_t letterIndex, bool animate);
  // Marks exactly the tiles of all tile-hinted letters (nothing changes without tile hints).
  void UpdateTileHints(bool animate);
  // The tiles of the cells, in the given order (none for a cell without a tile).
  std::vector<GridLetterTile*> GetLetterTiles(const CellList& cells) const;
  // Waits for moves to end, moves the tiles to the record's board, waits again, redraws the
  // tile hints.
  engine::Routine WaitForMovesThenShuffle();

  // The centre of a cell in the container's coordinates (origin at its centre).
  engine::Vec2 GetCellPosition(int32_t row, int32_t col) const;

  // --- State ---------------------------------------------------------------------------
  engine::SceneObject* gridContainer() const { return gridContainer_.get(); }
  engine::SceneObject* canvasCamera() const { return canvasCamera_.get(); }
  ObjectPool* letterTilePool() const { return letterTilePool_.get(); }
  float activeTileSize() const { return activeTileSize_; }
  const std::shared_ptr<LevelSaveData>& activeLevelSaveData() const { return activeLevelSaveData_; }
  // Rows of cells, row 0 at the bottom.
  const std::vector<std::vector<GridCell>>& grid() const { return grid_; }
  const std::vector<SelectableWord>& selectableWords() const { return selectableWords_; }
  SelectState selectState() const { return selectState_; }
  const GridCell* selectStart() const { return selectStart_; }
  const GridCell* selectEnd() const { return selectEnd_; }
  const std::vector<GridCell*>& selectedGridCells() const { return selectedGridCells_; }
  const engine::Text& selectedWord() const { return selectedWord_; }
  // Tiles whose move has not ended; tracing waits while above 0.
  int32_t numTilesMoving() const { return numTilesMoving_; }
  // Keyboard: whether the board is the selected control, and the cursor's cell {row, col}.
  bool HasKeyboard() const;
  CellPos cursorCell() const { return {cursorRow_, cursorCol_}; }
  engine::SceneObject* cursor() const { return cursor_.get(); }

  // --- Pointer (press, drag and release on the handler's area) -------------------------
  unsigned PointerEvents() const override { return engine::kPointerDown | engine::kPointerUp | engine::kPointerDrag; }
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

  // --- Selection system (keyboard and gamepad) -----------------------------------------
  bool CanSelect() const override;
  void OnSubmit() override;
  void OnSelected() override;
  void OnDeselected() override;
  engine::Component& selectableComponent() override { return *this; }

  void OnFrame() override;
  void OnDisabled() override;
  void RemapRefs(const engine::RefMap& map) override;

 private:
  // Tracing.
  // Whether the event comes from the pointer that traces (any pointer when none does).
  bool TracedBy(const engine::PointerEvent& e);
  void UpdateSelected(engine::Vec2 screenPosition);
  void ReleaseSelected(engine::Vec2 screenPosition);
  // Ends the trace: unselected, OnWordSelected with its letters and cells, reset.
  void FinishTrace();
  // Drops the trace unjudged (shown unselected, the letters so far cleared).
  void DropTrace();
  void ResetTrace();
  // Shows every traced tile unselected.
  void UnselectTraced();
  void SetSelectedTiles(GridCell* start, GridCell* end);
  bool ScreenToContainer(engine::Vec2 screen, engine::Vec2& local) const;
  GridCell* CellUnder(engine::Vec2 local);
  GridCell* ClosestCell(engine::Vec2 local);
  GridCell* CellAt(int32_t row, int32_t col);
  const GridCell* CellAt(int32_t row, int32_t col) const;
  // The end cell for a pointer near `closest`: on the start's row or column.
  GridCell* SnapEnd(GridCell& closest);
  void PlaySound(const char* id);

  // Layout and removal.
  void SetupGrid();
  // A tile's scale for the active cell size: the template fitted into the cell.
  float TileScale() const;
  void RepositionTiles(int32_t minCol, int32_t maxCol, int32_t minRow, int32_t maxRow);
  void DropTiles(int32_t col, int32_t firstRow, int32_t n);
  void MoveTile(GridCell& from, GridCell& to);
  bool IsShiftNeeded(int32_t& first, int32_t& last) const;
  enum class ShiftMode { BoardData, Tiles };
  void ShiftTiles(int32_t first, int32_t last, ShiftMode mode);
  void ShiftColumn(int32_t col, int32_t amount, ShiftMode mode);
  engine::Routine WaitForDropThenShiftTiles(int32_t first, int32_t last);
  void ShuffleBoard();
  // Starts a tile's move to a cell, counted in numTilesMoving until it ends.
  void StartMove(GridLetterTile& tile, const GridCell& to);
  // The cell of letter i of a selectable word; none when outside the grid.
  GridCell* CellOfLetter(const SelectableWord& word, int32_t i);
  void ReturnTile(engine::SceneObject& tile);

  // Keyboard.
  void StepKeyboard();
  void MoveCursor(int32_t dRow, int32_t dCol);
  void KeyboardRelease();
  void KeyboardCancel();
  void LeaveBoard();
  void PlaceCursor();
  void EnsureCursor();
  void ClampCursor();
  void SetNavigationToSelf(bool on);
  // Whether a popup is open or something has stayed drawn over the board's centre, taking the
  // pointer there, for a few frames (an overlay).
  bool Covered();

  engine::Ref<engine::SceneObject> gridContainer_;
  engine::Ref<engine::SceneObject> canvasCamera_;
  std::shared_ptr<ObjectPool> letterTilePool_;
  float activeTileSize_ = 0;
  std::shared_ptr<LevelSaveData> activeLevelSaveData_;
  std::vector<std::vector<GridCell>> grid_;
  std::vector<SelectableWord> selectableWords_;
  SelectState selectState_ = SelectState::None;
  GridCell* selectStart_ = nullptr;
  GridCell* selectEnd_ = nullptr;
  std::vector<GridCell*> selectedGridCells_;
  engine::Text selectedWord_;
  int32_t numTilesMoving_ = 0;
  int tracePointer_ = 0;
  // Raised by Clear: moves started before it no longer count when they end.
  int32_t moveGeneration_ = 0;
  // A column gap closed in the board data whose tiles have not moved yet.
  bool shiftPending_ = false;
  // Keyboard state.
  engine::Ref<engine::SceneObject> cursor_;
  int32_t cursorRow_ = 0, cursorCol_ = 0;
  bool keyboardTracing_ = false;
  bool cursorShown_ = false;
  float axisRepeat_ = 0;
  int coveredFrames_ = 0;
  engine::Vec2 lastAxis_;
};

}  // namespace Tavolin::Tilefind
