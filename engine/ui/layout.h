#pragma once
// Layout components: layout elements (size wishes of one rectangle), vertical, horizontal and
// grid layouts (place the children of their object) and FitToContent (sizes its own rectangle
// to what its content wants, e.g. the content of a scroll view).
//
// The layout pass (layout_pass.h) runs them after each frame's updates, width first, then
// height: sizes are gathered from the leaves upward, then rectangles are set from the top down.
// Children that are inactive or whose layout element says ignoreLayout are left out. A child
// placed by a layout gets its anchors at the parent's upper-left corner (drivenByLayout is set).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/label.h"  // TextAnchor

namespace engine {

class SceneObject;
class UiRect;

// What a rectangle wants along one axis: at least `min`, ideally `preferred`; a share of the
// space left over in proportion to `flexible`.
struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

// One child as a layout sees it, for one axis.
struct LayoutChild {
  SceneObject* object = nullptr;
  LayoutSizes sizes;    // from its layout element, nested layout, label or image
  float currentSize = 0;  // its rectangle's present size along the axis
};

// Overrides the size wishes of its object's rectangle. Negative values mean "not set".
class LayoutElement : public ComponentOf<LayoutElement> {
 public:
  static constexpr const char* kTypeName = "LayoutElement";
  bool ignoreLayout = false;  // the parent's layout leaves this rectangle alone
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
};

// Base of the layouts that place the children of their object.
class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The group's own size wishes along `axis` (0 horizontal, 1 vertical).
  virtual LayoutSizes CalculateSizes(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const = 0;
  // Sets the children's rectangles along `axis` inside this object's rectangle.
  virtual void PlaceChildren(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const = 0;

 protected:
  // Where content of `requiredSpace` (padding not included) starts along `axis`, measured from
  // the left edge (axis 0) or the top edge (axis 1), following childAlignment.
  float StartOffset(int axis, float requiredSpace, const UiRect& self) const;
  float AlignmentOnAxis(int axis) const;
};

// Children in a row (horizontal) or a column (vertical, top to bottom), in sibling order.
class LinearLayout : public LayoutGroup {
 public:
  float spacing = 0;
  // The layout sets the children's width / height (from their size wishes); otherwise it only
  // positions them and keeps their own size.
  bool controlChildWidth = true;
  bool controlChildHeight = true;
  // Children share out the space left over (as if each were at least flexible 1).
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  LayoutSizes CalculateSizes(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const override;
  void PlaceChildren(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const override;

 protected:
  explicit LinearLayout(bool vertical) : vertical_(vertical) {}
  LinearLayout(const LinearLayout&) = default;

 private:
  LayoutSizes ChildSizes(int axis, const LayoutChild& child) const;
  bool vertical_;
};

class HorizontalLayout : public ComponentOf<HorizontalLayout, LinearLayout> {
 public:
  static constexpr const char* kTypeName = "HorizontalLayout";
  HorizontalLayout() : ComponentOf(false) {}
};

class VerticalLayout : public ComponentOf<VerticalLayout, LinearLayout> {
 public:
  static constexpr const char* kTypeName = "VerticalLayout";
  VerticalLayout() : ComponentOf(true) {}
};

// Children in cells of one size, in sibling order: row by row (startAxis Horizontal) or column
// by column, from the start corner.
class GridLayout : public ComponentOf<GridLayout, LayoutGroup> {
 public:
  static constexpr const char* kTypeName = "GridLayout";
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  LayoutSizes CalculateSizes(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const override;
  void PlaceChildren(int axis, const std::vector<LayoutChild>& children, const UiRect& self) const override;

 private:
  // Columns and rows the rectangle holds for `count` children.
  void CellCounts(int count, const UiRect& self, int& columns, int& rows) const;
};

// Sets its own rectangle's width and/or height to what its content wants.
class FitToContent : public ComponentOf<FitToContent> {
 public:
  static constexpr const char* kTypeName = "FitToContent";
  enum class Fit { Unconstrained, MinSize, PreferredSize };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::PreferredSize;
};

// Sets a rectangle along one axis as a layout does: anchored at the parent's upper-left corner,
// `position` from the parent's left (axis 0) or top (axis 1) edge to the rectangle's edge.
void SetRectAlongAxis(UiRect& rect, int axis, float position, float size);
void SetRectAlongAxis(UiRect& rect, int axis, float position);  // keeps its size

}  // namespace engine
