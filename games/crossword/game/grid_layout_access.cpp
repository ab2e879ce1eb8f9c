/*
 * Reads and sets the grid layout component found on an object, leaving objects without one
 * untouched.
 */
#include "games/crossword/game/grid_layout_access.h"

#include "engine/ui/layout.h"

namespace CrosswordGame {

float GridSpacingX(const engine::SceneObject& gridParent) {
  auto* g = gridParent.GetComponent<engine::GridLayout>();
  return g ? g->spacing.x : 0.f;
}

void SetGridCells(engine::SceneObject& gridParent, float cellSize, int columns) {
  auto* g = gridParent.GetComponent<engine::GridLayout>();
  if (!g) return;
  g->cellSize = {cellSize, cellSize};
  // The column count takes effect through this constraint, so both are set together.
  g->constraint = engine::GridLayout::Constraint::FixedColumnCount;
  g->constraintCount = columns;
}

}  // namespace CrosswordGame
