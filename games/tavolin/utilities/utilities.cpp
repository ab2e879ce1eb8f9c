/*
 * Stateless helpers over the runtime's clock, rects, canvases, colours and JSON.
 */
#include "games/tavolin/utilities/utilities.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Tavolin::Utilities {

double SystemTimeInMilliseconds(const engine::Runtime& runtime) { return static_cast<double>(runtime.NowMs()); }

// Goes through world space, so the placement and scale of both rects count: the pivot is (0, 0) in
// `from`'s local space, becomes a world point and is then expressed in `to`'s space.
engine::Vec2 SwitchToRect(const engine::UiRect& from, const engine::UiRect& to) {
  const engine::Vec2 world = from.LocalToWorldPoint({0, 0});
  const engine::Vec2 local = to.WorldToLocalPoint(world);
  return local;
}

engine::SceneObject* GetCanvas(const engine::SceneObject& element) {
  auto* canvas = element.GetComponentInParent<engine::Canvas>();
  return canvas ? canvas->objectPtr() : nullptr;
}

engine::SceneObject* GetCanvasCamera(const engine::SceneObject& element) { return GetCanvas(element); }

void SetAlpha(engine::Graphic& graphic, float alpha) { graphic.color.a = alpha; }

std::string ConvertToJsonString(const engine::json::Value& value) { return engine::json::Write(value); }

}  // namespace Tavolin::Utilities
