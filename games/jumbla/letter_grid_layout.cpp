/*
 * Works out where the letter tiles go after each frame. Rebuild gathers the shown children, asks
 * FitScale how far the grid may grow, puts that growth on the grid's own scale and then lays out
 * cells in the reduced local area. Hold and Release keep the list of children that Rebuild counts
 * but does not move.
 */
#include "games/jumbla/letter_grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace Jumbla {

void LetterGridLayout::Hold(engine::SceneObject& child) {
  if (!IsHeld(child)) held_.emplace_back(&child);
}

void LetterGridLayout::Release(engine::SceneObject& child) {
  // References whose object is gone are swept out here too.
  std::erase_if(held_, [&](const auto& r) { return r.get() == &child || !r; });
}

bool LetterGridLayout::IsHeld(const engine::SceneObject& child) const {
  return std::any_of(held_.begin(), held_.end(), [&](const auto& r) { return r.get() == &child; });
}

float LetterGridLayout::FitScale(int count, engine::Vec2 cell, engine::Vec2 spacing, engine::Vec2 area,
                                 float maxGrowth) {
  const float cw = std::max(1.f, cell.x), ch = std::max(1.f, cell.y);
  float best = 1;
  // Tries each row count and keeps the best. Four 200 cells with spacing 20 in 900 x 900: one row
  // allows 900/860 = 1.05, two rows 900/420 = 2.14, which a maxGrowth of 2 cuts to 2.
  for (int rows = 1; rows <= count; ++rows) {
    const int columns = (count + rows - 1) / rows;
    const float width = columns * cw + (columns - 1) * spacing.x;
    const float height = rows * ch + (rows - 1) * spacing.y;
    best = std::max(best, std::min(area.x / width, area.y / height));
  }
  return std::clamp(best, 1.f, std::max(1.f, maxGrowth));
}

void LetterGridLayout::Rebuild() {
  std::vector<engine::SceneObject*> shown;
  for (auto& child : object().children())
    if (child->activeSelf() && !child->IsDestroying()) shown.push_back(child.get());
  if (shown.empty()) return;

  engine::Vec2 area = rect().size();
  const float cw = std::max(1.f, cellSize.x), ch = std::max(1.f, cellSize.y);
  const float growth =
      growToFill ? FitScale(static_cast<int>(shown.size()), cellSize, spacing, area, maxGrowth) : 1.f;
  // The grid's own scale is left alone unless it grows (or grew and now returns).
  if (growth != 1 || applied_ != 1) rect().localScale = {growth, growth, 1};
  applied_ = growth;
  area = {area.x / growth, area.y / growth};
  // Adding one spacing accounts for n cells having n - 1 gaps: a local width of 450 gives 470/220,
  // so 2 columns.
  const int fit = static_cast<int>(std::floor((area.x + spacing.x) / (cw + spacing.x)));
  const int count = static_cast<int>(shown.size());
  // At least one column, even in an area narrower than a cell; count is 1 or more here, so the
  // clamp's bounds are in order.
  const int columns = std::clamp(fit, 1, count);
  const int rows = (count + columns - 1) / columns;
  const float blockHeight = rows * ch + (rows - 1) * spacing.y;

  for (int i = 0; i < count; ++i) {
    engine::SceneObject& child = *shown[i];
    if (IsHeld(child)) continue;
    const int row = i / columns, column = i % columns;
    // The last row may be short: 5 tiles in 3 columns leave 2, centred at -110 and 110.
    const int inRow = std::min(columns, count - row * columns);
    const float rowWidth = inRow * cw + (inRow - 1) * spacing.x;
    const engine::Vec2 centre{-rowWidth / 2 + cw / 2 + column * (cw + spacing.x),
                              blockHeight / 2 - ch / 2 - row * (ch + spacing.y)};
    engine::UiRect& r = child.rect();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.sizeDelta = {cw, ch};
    // The position is that of the pivot, so a pivot off the middle shifts it from the cell's
    // centre.
    r.anchoredPosition = centre + engine::Vec2{(r.pivot.x - 0.5f) * cw, (r.pivot.y - 0.5f) * ch};
    r.drivenByLayout = true;
  }
}

}  // namespace Jumbla
