#pragma once
// The crossword sizes its grid through the grid layout of the grid's parent object.
#include "engine/core/scene_object.h"

namespace CrosswordGame {

// Horizontal spacing between grid cells (0 when the object has no grid layout).
float GridSpacingX(const engine::SceneObject& gridParent);
// Sets the cell size and a fixed column count on the object's grid layout.
void SetGridCells(engine::SceneObject& gridParent, float cellSize, int columns);

}  // namespace CrosswordGame
