/*
 * Collects the shown canvases directly under the two roots and sorts them for drawing; canvases
 * nested deeper are not found.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

std::vector<SceneObject*> CanvasesInDrawOrder(const Runtime& runtime) {
  std::vector<std::pair<int, SceneObject*>> canvases;
  for (SceneObject* root : {&runtime.sceneRoot(), &runtime.persistentRoot()})
    for (auto& ch : root->children())
      if (auto* c = ch->GetComponent<Canvas>(); c && ch->activeSelf() && !ch->IsDestroying())
        canvases.emplace_back(c->sortOrder, ch.get());
  // Must be stable to keep tree order among equals: scene canvases 0 and 1 with a kept 0 give
  // scene 0, kept 0, scene 1.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<SceneObject*> out;
  out.reserve(canvases.size());
  for (auto& [order, canvas] : canvases) out.push_back(canvas);
  return out;
}

}  // namespace engine
