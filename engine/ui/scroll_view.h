#pragma once
// A scroll view: moves its content rectangle inside a viewport when dragged, keeps moving
// after a fling (inertia, slowing down), and keeps the content over the viewport either with
// an elastic pull-back or by clamping.
//
// Usual tree: the scroll view's object (with an image that takes presses) > viewport (with a
// ClipRect) > content (often with a layout and FitToContent). Positions are the content
// rectangle's anchoredPosition; the normalized position is 0 at the left / bottom end of the
// content and 1 at the right / top end.
#include "engine/core/event.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class ScrollView : public ComponentOf<ScrollView>, public PointerHandler {
 public:
  static constexpr const char* kTypeName = "ScrollView";
  enum class Movement { Unrestricted, Elastic, Clamped };

  Ref<UiRect> content;
  Ref<UiRect> viewport;  // this object's rectangle when not set
  bool horizontal = true;
  bool vertical = true;
  Movement movement = Movement::Elastic;
  float elasticity = 0.1f;         // seconds the pull-back takes, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after one second
  // Raised with the normalized position whenever the content moved (checked after each frame).
  Event<Vec2> onPositionChanged;

  Vec2 contentPosition() const;
  void SetContentPosition(Vec2 position);
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  Vec2 velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  // Stops a fling (the elastic pull-back still brings overshooting content back).
  void StopMotion() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // Canvas units one wheel notch moves the content.
  float scrollSensitivity = 120;

  unsigned PointerEvents() const override { return kPointerDown | kPointerDrag | kPointerScroll; }
  void OnScroll(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent&) override;
  void OnDragBegin(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnDragEnd(const PointerEvent& e) override;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterFrame() override;
  void RemapRefs(const RefMap& m) override { m.Remap(content, viewport, onPositionChanged); }

 private:
  // Viewport and content bounds, both in the viewport's local space.
  RectF ViewBounds() const;
  RectF ContentBounds() const;
  // How far the content must move to come back over the viewport after moving by `delta`.
  Vec2 OffsetAfter(Vec2 delta) const;
  const UiRect* View() const;
  bool PointerInContentParent(const PointerEvent& e, Vec2& local) const;

  bool dragging_ = false;
  Vec2 velocity_;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 previousPosition_;
  bool hasPrevious_ = false;
};

}  // namespace engine
