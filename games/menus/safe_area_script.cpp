/*
 * Converts the strip reserved at the top of the screen from pixels to canvas units and lowers the
 * panel's top edge by it.
 */
#include "games/menus/safe_area_script.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace Menus {

engine::Canvas* SafeAreaScript::GetCanvasSafe(const engine::SceneObject& from) {
  // The search begins at the object itself, so a canvas on it wins over one further up.
  for (const engine::SceneObject* o = &from; o; o = o->parent())
    if (auto* canvas = o->GetComponent<engine::Canvas>()) return canvas;
  return nullptr;
}

void SafeAreaScript::AdjustScreen() {
  const engine::ScreenInfo& screen = runtime().screen();
  if (!GetCanvasSafe(object())) {
    engine::Log::Warning("[SafeAreaScript] '" + object().name() + "' is not inside a canvas; layout left as it is");
    return;
  }
  const float scale = screen.CanvasScale();
  // Written this way round so that NaN is rejected along with zero and negative scales before the
  // division below.
  if (!(scale > 0)) {
    engine::Log::Warning("[SafeAreaScript] Canvas scale factor is not positive; layout left as it is");
    return;
  }
  const engine::RectF& safe = screen.safeArea;
  // A safe area reaching past the screen's top reserves nothing.
  const float inset = std::max(0.f, static_cast<float>(screen.height) - (safe.y + safe.height));
  engine::UiRect& r = RectSafe();
  // The offset is replaced, not added to, so repeated calls give the same result.
  r.SetOffsetMax({r.offsetMax().x, -(inset / scale)});
}

}  // namespace Menus
