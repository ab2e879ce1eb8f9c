#pragma once
// The order in which an object's children are drawn: farther (larger depth) first, tree order
// among equal depths. Hit testing walks the same order backwards, so what is drawn on top is
// hit first.
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Calls `visit(child)` for each child of `o` in drawing order.
template <typename Visit>
void ForEachChildInDrawOrder(const SceneObject& o, Visit&& visit) {
  bool anyDepth = false;
  for (auto& ch : o.children())
    if (ch->rect().positionZ != 0) {
      anyDepth = true;
      break;
    }
  if (!anyDepth) {
    for (auto& ch : o.children()) visit(*ch);
    return;
  }
  std::vector<SceneObject*> order;
  order.reserve(o.children().size());
  for (auto& ch : o.children()) order.push_back(ch.get());
  std::stable_sort(order.begin(), order.end(),
                   [](const SceneObject* a, const SceneObject* b) { return a->rect().positionZ > b->rect().positionZ; });
  for (SceneObject* ch : order) visit(*ch);
}

}  // namespace engine
