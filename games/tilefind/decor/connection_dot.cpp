#include "games/tilefind/decor/connection_dot.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"

namespace Tavolin::Tilefind {

void ConnectionDot::Spawned() {
  engine::UiRect* area = ParentRectT();
  engine::UiRect& self = RectT();
  const engine::Vec2 size = area ? area->size() : engine::Vec2{0, 0};
  const float halfW = size.x / 2, halfH = size.y / 2;
  // Anchored at the middle of the area, so anchored positions are positions in the area.
  self.anchorMin = self.anchorMax = {0.5f, 0.5f};
  engine::Random rand(runtime().NextRandomSeed());
  // Enter on a random edge at a random place, heading across to the opposite side.
  const int edge = rand.Range(0, 4);
  const float along = rand.Value01f() * 2 - 1;
  const float speed = minSpeed + (maxSpeed - minSpeed) * rand.Value01f();
  const float drift = (rand.Value01f() - 0.5f);  // sideways share of the heading
  engine::Vec2 heading;
  switch (edge) {
    case 0: self.anchoredPosition = {-halfW, along * halfH}; heading = {1, drift}; break;
    case 1: self.anchoredPosition = {halfW, along * halfH}; heading = {-1, drift}; break;
    case 2: self.anchoredPosition = {along * halfW, -halfH}; heading = {drift, 1}; break;
    default: self.anchoredPosition = {along * halfW, halfH}; heading = {drift, -1}; break;
  }
  const float length = std::hypot(heading.x, heading.y);
  velocity_ = heading * (speed / length);
  moving_ = true;
  FadeIn(fadeDuration);
}

void ConnectionDot::OnFrame() {
  if (!moving_) return;
  engine::UiRect& self = RectT();
  self.anchoredPosition = self.anchoredPosition + velocity_ * runtime().deltaTime();
  engine::UiRect* area = ParentRectT();
  if (!area) return;
  const engine::Vec2 size = area->size();
  const engine::Vec2 p = self.anchoredPosition;
  // Out of the area on any side: fade away and go back to the pool.
  if (std::abs(p.x) > size.x / 2 + 1 || std::abs(p.y) > size.y / 2 + 1) {
    moving_ = false;
    FadeOut(fadeDuration);
  }
}

}  // namespace Tavolin::Tilefind
