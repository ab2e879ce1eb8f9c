#include "games/tilefind/grid/grid_handler.h"

#include "games/tavolin/ui/object_pool.h"

namespace Tavolin::Tilefind {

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

void GridHandler::Initialize() {}
void GridHandler::Setup(std::shared_ptr<LevelSaveData> levelSaveData) { activeLevelSaveData_ = std::move(levelSaveData); }
void GridHandler::Clear() {}
void GridHandler::NotifyWordNotValid(const CellList&) {}
void GridHandler::NotifyWordAlreadyFound(const CellList&) {}
void GridHandler::NotifyWordFound(const CellList&) {}
void GridHandler::NotifyNewBoardData() {}
void GridHandler::SetSelectableWords(std::vector<SelectableWord> words) { selectableWords_ = std::move(words); }
void GridHandler::ShowHint(const SelectableWord&, int32_t, bool) {}
void GridHandler::UpdateTileHints(bool) {}
std::vector<GridLetterTile*> GridHandler::GetLetterTiles(const CellList&) const { return {}; }
engine::Routine GridHandler::WaitForMovesThenShuffle() { co_return; }
engine::Vec2 GridHandler::GetCellPosition(int32_t, int32_t) const { return {}; }
bool GridHandler::HasKeyboard() const { return false; }
void GridHandler::OnPointerDown(const engine::PointerEvent&) {}
void GridHandler::OnDragBegin(const engine::PointerEvent&) {}
void GridHandler::OnDrag(const engine::PointerEvent&) {}
void GridHandler::OnPointerUp(const engine::PointerEvent&) {}
bool GridHandler::CanSelect() const { return false; }
void GridHandler::OnSubmit() {}
void GridHandler::OnSelected() {}
void GridHandler::OnDeselected() {}
void GridHandler::OnFrame() {}
void GridHandler::OnDisabled() {}
void GridHandler::RemapRefs(const engine::RefMap& map) {
  UIHelper::RemapRefs(map);
  map.Remap(letterTileTemplate, keyboardExit, navigationUp, navigationDown, navigationLeft, navigationRight);
  OnSelectedWordChanged.Remap(map);
  OnWordSelected.Remap(map);
}

}  // namespace Tavolin::Tilefind
