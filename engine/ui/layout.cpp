/*
 * Works out how much room a layout group asks for and places its children, one axis at a time: 0
 * is x, 1 is y. CalculateSizes reports minimum, preferred and flexible space with padding
 * included, and PlaceChildren shares out the group's actual size and writes each child's rectangle
 * through SetRectAlongAxis. Positions run from the left or top edge of the group. A flexible grid
 * derives its height from its current width, so the x axis has to be settled before y is
 * calculated.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Along(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float PaddingAlong(const Padding& p, int axis) { return axis == 0 ? p.Horizontal() : p.Vertical(); }
float PaddingStart(const Padding& p, int axis) { return axis == 0 ? p.left : p.top; }
}  // namespace

// --- Placing one rectangle -------------------------------------------------------------

void SetRectAlongAxis(UiRect& rect, int axis, float position, float size) {
  rect.drivenByLayout = true;
  // Anchors at the parent's left (x) and top (y) edges.
  Along(rect.anchorMin, axis) = axis == 0 ? 0.f : 1.f;
  Along(rect.anchorMax, axis) = axis == 0 ? 0.f : 1.f;
  Along(rect.sizeDelta, axis) = size;
  float pivot = Along(rect.pivot, axis);
  // Positions count downwards while y grows upwards, hence the minus signs and the flipped pivot.
  // Position 10, size 40 and pivot 0.5 give 30 on x and -30 on y.
  Along(rect.anchoredPosition, axis) = axis == 0 ? position + size * pivot : -position - size * (1 - pivot);
}

// The present size is read before the anchors change, so the rectangle moves without being
// resized.
void SetRectAlongAxis(UiRect& rect, int axis, float position) {
  SetRectAlongAxis(rect, axis, position, Along(rect.size(), axis));
}

// --- Group basics ----------------------------------------------------------------------

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // MiddleRight is 5: 5 % 3 = 2 gives 1 on x, and 5 / 3 = 1 gives 0.5 on y.
  int a = static_cast<int>(childAlignment);
  // TextAnchor runs Upper/Middle/Lower rows of Left/Center/Right.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// `requiredSpace` comes without padding, which is added here. With size 200, padding 10 on both
// sides and 100 required, centring starts at 10 + (200 - 120) * 0.5 = 50. Content that is too
// large makes the difference negative and, unless aligned to the start, begins before the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpace, const UiRect& self) const {
  float required = requiredSpace + PaddingAlong(padding, axis);
  float available = Along(self.size(), axis);
  return PaddingStart(padding, axis) + (available - required) * AlignmentOnAxis(axis);
}

// --- Linear layouts --------------------------------------------------------------------

LayoutSizes LinearLayout::ChildSizes(int axis, const LayoutChild& child) const {
  bool control = axis == 0 ? controlChildWidth : controlChildHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = child.sizes;
    // Later steps interpolate and clamp from min to preferred, so preferred must not be the
    // smaller.
    s.preferred = std::max(s.preferred, s.min);
  } else {
    // A child whose size is not controlled asks for exactly the size it has.
    s.min = s.preferred = child.currentSize;
    s.flexible = 0;
  }
  // Applies to uncontrolled children too: their cell grows, while the child keeps its size inside
  // it.
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

LayoutSizes LinearLayout::CalculateSizes(int axis, const std::vector<LayoutChild>& children, const UiRect&) const {
  float pad = PaddingAlong(padding, axis);
  LayoutSizes total{pad, pad, 0};
  // True for x in a vertical layout and y in a horizontal one. There the largest child decides;
  // along the layout's own direction the children add up.
  bool crossAxis = vertical_ != (axis == 1);
  for (const LayoutChild& child : children) {
    LayoutSizes s = ChildSizes(axis, child);
    if (crossAxis) {
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + spacing;
      total.preferred += s.preferred + spacing;
      total.flexible += s.flexible;
    }
  }
  // The loop added a gap after every child, one too many: three children of 50 with spacing 10
  // need 170, not 180. Without children there is none to take back.
  if (!crossAxis && !children.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

void LinearLayout::PlaceChildren(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const {
  float size = Along(self.size(), axis);
  bool control = axis == 0 ? controlChildWidth : controlChildHeight;
  float alignment = AlignmentOnAxis(axis);
  bool crossAxis = vertical_ != (axis == 1);
  if (crossAxis) {
    float inner = size - PaddingAlong(padding, axis);
    for (const LayoutChild& child : children) {
      LayoutSizes s = ChildSizes(axis, child);
      // With 180 inside the padding, min 50 and preferred 100, a child gets 100, or 180 when
      // flexible. It never goes below min, even if it then overflows. The inner max keeps the
      // upper bound from falling below the lower, which std::clamp requires.
      float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      float start = StartOffset(axis, required, self);
      UiRect& r = child.object->rect();
      if (control) {
        SetRectAlongAxis(r, axis, start, required);
      } else {
        float offsetInCell = (required - child.currentSize) * alignment;
        SetRectAlongAxis(r, axis, start + offsetInCell, child.currentSize);
      }
    }
    return;
  }
  LayoutSizes total = CalculateSizes(axis, children, self);
  float pos = PaddingStart(padding, axis);
  float flexMultiplier = 0;
  float surplus = size - total.preferred;
  if (surplus > 0) {
    // Without flexible children the surplus moves the whole block by the alignment; padding is
    // taken off because StartOffset adds it again. Otherwise it is split by weight: 60 over
    // weights 1 and 2 gives 20 and 40.
    if (total.flexible <= 0) pos = StartOffset(axis, total.preferred - PaddingAlong(padding, axis), self);
    else flexMultiplier = surplus / total.flexible;
  }
  float minToPreferred = 0;
  // Between the two totals all children shrink by the same fraction: min 100, preferred 200 and
  // size 150 give 0.5. Below min it is 0 and the children overflow the end. The test avoids
  // dividing by zero.
  if (total.min != total.preferred) minToPreferred = Clamp01((size - total.min) / (total.preferred - total.min));
  for (const LayoutChild& child : children) {
    LayoutSizes s = ChildSizes(axis, child);
    float childSize = Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexMultiplier;
    UiRect& r = child.object->rect();
    if (control) {
      SetRectAlongAxis(r, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child.currentSize) * alignment;
      SetRectAlongAxis(r, axis, pos + offsetInCell, child.currentSize);
    }
    // Advances by the cell, not by the child's own size, which may differ when it is not
    // controlled.
    pos += childSize + spacing;
  }
}

// --- Grid ------------------------------------------------------------------------------

namespace {
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
// How many cells of `cell` with `gap` between them fit in `space`.
int CellsThatFit(float space, float cell, float gap) {
  // n cells have n - 1 gaps, so one gap is added to the space before dividing: 320 with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from being lost to
  // rounding.
  float step = cell + gap;
  if (step <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step)));
}
}  // namespace

void GridLayout::CellCounts(int count, const UiRect& self, int& columns, int& rows) const {
  int fixed = std::max(1, constraintCount);
  Vec2 size = self.size();
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = fixed;
      rows = std::max(1, CeilDiv(count, columns));
      break;
    case Constraint::FixedRowCount:
      rows = fixed;
      columns = std::max(1, CeilDiv(count, rows));
      break;
    case Constraint::Flexible:
      // Both counts come from the space alone, whatever the number of children; PlaceChildren
      // limits them to what is occupied.
      columns = CellsThatFit(size.x - padding.Horizontal(), cellSize.x, spacing.x);
      rows = CellsThatFit(size.y - padding.Vertical(), cellSize.y, spacing.y);
      break;
  }
}

LayoutSizes GridLayout::CalculateSizes(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const {
  int count = static_cast<int>(children.size());
  int fixed = std::max(1, constraintCount);
  int minCells = 0, preferredCells = 0;
  if (axis == 0) {
    switch (constraint) {
      case Constraint::FixedColumnCount: minCells = preferredCells = fixed; break;
      case Constraint::FixedRowCount: minCells = preferredCells = CeilDiv(count, fixed); break;
      case Constraint::Flexible:
        minCells = count > 0 ? 1 : 0;
        // Prefers a roughly square block: 10 children ask for 4 columns.
        preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        break;
    }
  } else {
    switch (constraint) {
      case Constraint::FixedColumnCount: minCells = CeilDiv(count, fixed); break;
      case Constraint::FixedRowCount: minCells = fixed; break;
      case Constraint::Flexible:
        minCells = CeilDiv(count, CellsThatFit(self.size().x - padding.Horizontal(), cellSize.x, spacing.x));
        break;
    }
    preferredCells = minCells;
  }
  auto span = [&](int cells) {
    float pad = PaddingAlong(padding, axis);
    return cells <= 0 ? pad : pad + Along(cellSize, axis) * cells + Along(spacing, axis) * (cells - 1);
  };
  return {span(minCells), span(preferredCells), 0};
}

void GridLayout::PlaceChildren(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const {
  int count = static_cast<int>(children.size());
  // Also keeps the clamps below valid, as their upper bound `count` must be at least 1.
  if (count == 0) return;
  int columns = 1, rows = 1;
  CellCounts(count, self, columns, rows);
  int perLine = startAxis == Axis::Horizontal ? columns : rows;
  int usedColumns, usedRows;
  if (startAxis == Axis::Horizontal) {
    // Only occupied cells count for alignment, so two children in a grid of four columns are
    // centred as a block of two.
    usedColumns = std::clamp(columns, 1, count);
    usedRows = std::clamp(rows, 1, std::max(1, CeilDiv(count, perLine)));
  } else {
    usedRows = std::clamp(rows, 1, count);
    usedColumns = std::clamp(columns, 1, std::max(1, CeilDiv(count, perLine)));
  }
  int used = axis == 0 ? usedColumns : usedRows;
  float cell = Along(cellSize, axis);
  float gap = Along(spacing, axis);
  float start = StartOffset(axis, used * cell + (used - 1) * gap, self);
  bool fromFarEdge = axis == 0 ? (startCorner == Corner::UpperRight || startCorner == Corner::LowerRight)
                               : (startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight);
  for (int i = 0; i < count; ++i) {
    // Filling by rows with 3 per line, child 5 lands in column 2, row 1.
    int column = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
    int row = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
    int index = axis == 0 ? column : row;
    // Mirrors within the occupied block: of 3 columns, index 0 becomes 2.
    if (fromFarEdge) index = used - 1 - index;
    SetRectAlongAxis(children[i].object->rect(), axis, start + (cell + gap) * index, cell);
  }
}

}  // namespace engine
