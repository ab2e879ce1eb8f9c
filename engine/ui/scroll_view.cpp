/*
 * Scrolls by writing the content's anchoredPosition, from drags, wheel steps, setters and
 * per-frame motion. Bounds are measured in the viewport's space, and OffsetAfter turns them into
 * the correction that dragging, the wheel and settling share. OnAfterFrame settles the content
 * when no drag is on, samples the drag's speed for a later fling, and compares positions with the
 * last frame, so several changes within a frame raise one event.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// Resistance felt when pulling content past its end: grows slower the further it goes.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretch < 0 ? -1.f : 1.f;
  // Stays below viewSize however far the pull: 300 past the end of a 400 view gives about 117.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Critically damped spring toward `target`; `speed` carries over between frames.
float SpringToward(float current, float target, float& speed, float smoothTime, float dt) {
  // Keeps the division below finite when the smoothing time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for x >= 0, so a long frame cannot make the
  // spring blow up.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (result > target)) {
    // Reached when the step crossed the target from either side: from 50 towards 0, a result of -1
    // becomes 0.
    result = target;
    speed = 0;
  }
  return result;
}

RectF BoundsIn(const UiRect& space, const UiRect& r) {
  RectF local = r.rectLocal();
  Affine2D toSpace = space.LocalToWorld().Inverse() * r.LocalToWorld();
  // All four corners are needed, since a rotation between the two spaces can make any of them the
  // outermost.
  Vec2 p[4] = {toSpace.Apply({local.x, local.y}), toSpace.Apply({local.xMax(), local.y}),
               toSpace.Apply({local.x, local.yMax()}), toSpace.Apply({local.xMax(), local.yMax()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (Vec2 q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

const UiRect* ScrollView::View() const { return viewport ? viewport.get() : &rect(); }

RectF ScrollView::ViewBounds() const { return View()->rectLocal(); }

RectF ScrollView::ContentBounds() const {
  if (!content) return {};
  RectF b = BoundsIn(*View(), *content);
  // Content smaller than the view counts as view-sized, grown about its pivot.
  RectF view = ViewBounds();
  Vec2 pivot = content->pivot;
  if (b.width < view.width) {
    float excess = view.width - b.width;
    // With a 400 view, 200 content and pivot 1, the box grows 200 downwards and its top edge
    // stays, so short content rests at its pivot's side.
    b.x -= excess * pivot.x;
    b.width = view.width;
  }
  if (b.height < view.height) {
    float excess = view.height - b.height;
    b.y -= excess * pivot.y;
    b.height = view.height;
  }
  return b;
}

Vec2 ScrollView::OffsetAfter(Vec2 delta) const {
  Vec2 offset;
  if (movement == Movement::Unrestricted || !content) return offset;
  RectF view = ViewBounds();
  RectF c = ContentBounds();
  Vec2 min = c.min() + delta, max = c.max() + delta;
  if (horizontal) {
    // A gap at the low edge: view from -200, content from -100 after the move, gives -100.
    // ContentBounds is at least view-sized, so beyond rounding no gap can open at both edges at
    // once.
    if (min.x > view.x) offset.x = view.x - min.x;
    else if (max.x < view.xMax()) offset.x = view.xMax() - max.x;
  }
  if (vertical) {
    if (min.y > view.y) offset.y = view.y - min.y;
    else if (max.y < view.yMax()) offset.y = view.yMax() - max.y;
  }
  return offset;
}

Vec2 ScrollView::contentPosition() const { return content ? content->anchoredPosition : Vec2{}; }

void ScrollView::SetContentPosition(Vec2 position) {
  if (!content) return;
  if (!horizontal) position.x = content->anchoredPosition.x;
  if (!vertical) position.y = content->anchoredPosition.y;
  content->anchoredPosition = position;
}

Vec2 ScrollView::normalizedPosition() const {
  if (!content) return {};
  RectF view = ViewBounds();
  RectF c = ContentBounds();
  auto along = [](float viewMin, float viewSize, float contentMin, float contentSize) {
    // No travel along this axis, so there is nothing to divide by; the answer is one end or the
    // other.
    if (contentSize <= viewSize + 0.0001f) return viewMin > contentMin + 0.0001f ? 1.f : 0.f;
    // A view from -200, 400 high, over content from -1200, 1400 high, gives 1000 / 1000 = 1, the
    // top.
    return (viewMin - contentMin) / (contentSize - viewSize);
  };
  return {along(view.x, view.width, c.x, c.width), along(view.y, view.height, c.y, c.height)};
}

// The value is not clamped here and velocity_ is kept, so a running fling carries on from the new
// place.
void ScrollView::SetNormalizedPosition(Vec2 value) {
  if (!content) return;
  RectF view = ViewBounds();
  RectF c = ContentBounds();
  // Where the content's lower-left corner goes, and how far that moves the content.
  Vec2 wantedMin{view.x - value.x * (c.width - view.width), view.y - value.y * (c.height - view.height)};
  // For 0.25 with a 400 view from -200 and 1400 content from -1200, the wanted corner is -450 and
  // the move is 750.
  Vec2 delta = wantedMin - c.min();
  Vec2 p = content->anchoredPosition;
  if (horizontal && std::fabs(delta.x) > 0.0001f) p.x += delta.x;
  if (vertical && std::fabs(delta.y) > 0.0001f) p.y += delta.y;
  content->anchoredPosition = p;
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
  bool v = vertical;
  vertical = false;  // leave the other axis where it is
  SetNormalizedPosition({value, 0});
  vertical = v;
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
  bool h = horizontal;
  horizontal = false;
  SetNormalizedPosition({0, value});
  horizontal = h;
}

bool ScrollView::PointerInContentParent(const PointerEvent& e, Vec2& local) const {
  const SceneObject* parent = content ? content->object().parent() : nullptr;
  // Pointer distances are measured in the space of the content's parent, where anchoredPosition
  // moves; a parent that is itself a root gives way to the view's rectangle.
  const UiRect& space = parent && parent->parent() ? parent->rect() : *View();
  return space.ScreenToLocalPoint(e.screenPosition, local);
}

// A press alone catches a fling, before any drag begins.
void ScrollView::OnPointerDown(const PointerEvent&) { velocity_ = {}; }

void ScrollView::OnDragBegin(const PointerEvent& e) {
  if (!content || !IsLive()) return;
  // The drag starts from where the press was, so the threshold's distance is not lost.
  PointerEvent start = e;
  start.screenPosition = e.pressPosition;
  // On failure dragging_ stays false, so the OnDrag calls that follow do nothing.
  if (!PointerInContentParent(start, pointerStart_)) return;
  contentStart_ = content->anchoredPosition;
  velocity_ = {};
  dragging_ = true;
  // Uses the real event, so the content catches up with the pointer at once.
  OnDrag(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !content || !IsLive()) return;
  Vec2 local;
  if (!PointerInContentParent(e, local)) return;
  // Worked out from the drag's start rather than the last frame, so resistance does not add up
  // from call to call.
  Vec2 position = contentStart_ + (local - pointerStart_);
  if (!horizontal) position.x = content->anchoredPosition.x;
  if (!vertical) position.y = content->anchoredPosition.y;
  // Overshoot past the ends: elastic resists, clamped stops.
  Vec2 offset = OffsetAfter(position - content->anchoredPosition);
  // First goes fully back to the end; elastic then gives part of the overshoot back. Pulling the
  // top 300 down in a 400 view gives -300 + 300 - 117 = -117.
  position = position + offset;
  if (movement == Movement::Elastic) {
    RectF view = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  content->anchoredPosition = position;
}

void ScrollView::OnDragEnd(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnScroll(const PointerEvent& e) {
  // During a drag the next OnDrag would overwrite a wheel step, as it counts from contentStart_.
  if (!content || !IsLive() || dragging_) return;
  // Away from the player (y > 0) shows what is above: the content moves down; a horizontal-only
  // view takes the vertical wheel too (a mouse has one wheel).
  Vec2 delta{-e.scrollDelta.x * scrollSensitivity, -e.scrollDelta.y * scrollSensitivity};
  // One notch towards the player (y = -1) at sensitivity 120 moves the content 120 to the left.
  if (!vertical && delta.x == 0) delta = {e.scrollDelta.y * scrollSensitivity, 0};
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  velocity_ = {};
  Vec2 position = content->anchoredPosition + delta;
  // Elastic views stop dead at the ends here too; the wheel gets no rubber stretch.
  if (movement != Movement::Unrestricted) position = position + OffsetAfter(delta);
  content->anchoredPosition = position;
}

void ScrollView::OnEnabled() {
  // The first frame after enabling then only records the position, with no event and no speed from
  // an old one.
  hasPrevious_ = false;
  velocity_ = {};
}

void ScrollView::OnDisabled() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollView::OnAfterFrame() {
  if (!content) return;
  float dt = runtime().time().unscaledDeltaTime;
  Vec2 position = content->anchoredPosition;
  // The offset test starts the pull-back even for content that is out of range at rest.
  if (!dragging_ && dt > 0 && (velocity_.x != 0 || velocity_.y != 0 || OffsetAfter({}) != Vec2{})) {
    Vec2 offset = OffsetAfter({});
    for (int axis = 0; axis < 2; ++axis) {
      bool moves = axis == 0 ? horizontal : vertical;
      float& p = axis == 0 ? position.x : position.y;
      float& v = axis == 0 ? velocity_.x : velocity_.y;
      float o = axis == 0 ? offset.x : offset.y;
      if (!moves) {
        v = 0;
        continue;
      }
      // Past an end the spring takes over from inertia, and works with inertia switched off as
      // well.
      if (movement == Movement::Elastic && o != 0) {
        p = SpringToward(p, p + o, v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // The power of dt makes slowing independent of frame rate: at 0.135, a speed of 1000 is
        // 135 after one second.
        v *= std::pow(decelerationRate, dt);
        // Decay alone only nears zero, so slow motion is cut off here.
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movement == Movement::Clamped) {
      // Written first because OffsetAfter measures the content where it currently stands.
      content->anchoredPosition = position;
      position = position + OffsetAfter({});
    }
    content->anchoredPosition = position;
  }
  if (dragging_ && inertia && dt > 0 && hasPrevious_) {
    Vec2 fresh = (position - previousPosition_) / dt;
    // Blends in new speed by frame length: 0.02 s takes a fifth of it, 0.1 s or more takes all.
    // Holding the pointer still before release therefore drains the fling.
    float t = std::min(1.f, dt * 10);
    velocity_ = {Lerp(velocity_.x, fresh.x, t), Lerp(velocity_.y, fresh.y, t)};
  }
  bool moved = !hasPrevious_ || position != previousPosition_;
  bool first = !hasPrevious_;
  previousPosition_ = position;
  hasPrevious_ = true;
  // Moves made by setters count too, but a resize that leaves anchoredPosition alone raises
  // nothing.
  if (moved && !first) onPositionChanged.Invoke(normalizedPosition());
}

}  // namespace engine
