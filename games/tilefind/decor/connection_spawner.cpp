/*
 * Spawns dots from a pool on a timer and, after each frame, walks over all pairs of known dots to
 * give, update or take back the line between them. A dot is recorded once, when it is first made,
 * and its index then names its pairs in activeUiLines_. Because pooled dots stay in the list, that
 * index holds for as long as the spawner runs.
 */
#include "games/tilefind/decor/connection_spawner.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/group_fader.h"

namespace Tavolin::Tilefind {
using engine::SceneObject;

namespace {

// A dot's own opacity: its fader's alpha, 0 while it is switched off in its pool.
float DotOpacity(const SceneObject& dot) {
  // A pooled dot keeps its last position, so its line may stay in place; the 0 makes that line
  // invisible.
  if (!dot.ActiveInHierarchy()) return 0;
  const auto* fader = dot.GetComponent<engine::GroupFader>();
  return fader ? fader->alpha : 1;
}

}  // namespace

void ConnectionSpawner::OnStart() {
  ObjectSpawner::OnStart();
  if (UILine* line = uiLineTemplate.get()) {
    uiLinePool_ = std::make_unique<ObjectPool>(line->object(), 0, object(), PoolBehaviour::FadeGroup);
  } else {
    engine::Log::Error("[ConnectionSpawner] " + object().name() + " has no uiLineTemplate: dots are not joined");
  }
  spawnedObjs_.clear();
  activeUiLines_.clear();
}

void ConnectionSpawner::SpawnObject() {
  ObjectPool* dots = pool();
  if (!dots) return;
  bool madeNew = false;
  SceneObject* piece = dots->GetObject(object(), &madeNew);
  if (!piece) return;
  auto* dot = piece->GetComponent<Tavolin::SpawnObject>();
  if (!dot) return;
  dot->Spawned();
  // A reused dot is already in the list; adding it again would give it a second index and pair it
  // with itself.
  if (madeNew) spawnedObjs_.emplace_back(dot);
}

void ConnectionSpawner::OnFrame() {
  // The base's timing, with this spawner's own spawn step.
  if (!pool()) return;
  // The timer starts at 0, so the first frame spawns. It is set back rather than added to, which
  // limits spawning to one dot a frame, even with a spawnRate of 0.
  spawnTimer_ -= runtime().deltaTime();
  if (spawnTimer_ > 0) return;
  SpawnObject();
  spawnTimer_ = spawnRate;
}

void ConnectionSpawner::OnAfterFrame() {
  const size_t n = spawnedObjs_.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const std::string key = std::to_string(i) + "_" + std::to_string(j);
      Tavolin::SpawnObject* a = spawnedObjs_[i].get();
      Tavolin::SpawnObject* b = spawnedObjs_[j].get();
      auto line = activeUiLines_.find(key);
      // Stays infinite when either dot is gone, which fails the threshold test and sends the pair
      // to the branch that gives its line back.
      float d = INFINITY;
      engine::Vec2 pa, pb;
      if (a && b) {
        pa = a->object().rect().anchoredPosition;
        pb = b->object().rect().anchoredPosition;
        d = std::hypot(pb.x - pa.x, pb.y - pa.y);
      }
      if (d < dotLineThreshold1 && uiLinePool_) {
        if (line == activeUiLines_.end() || !line->second) {
          SceneObject* made = uiLinePool_->GetObject(object());
          UILine* l = made ? made->GetComponent<UILine>() : nullptr;
          // No line to be had: the pair is tried again next frame.
          if (!l) continue;
          line = activeUiLines_.insert_or_assign(key, engine::Ref<UILine>(l)).first;
        }
        // With thresholds 100 and 50, a distance of 75 gives 25 / 50 = 0.5 of the dots' product.
        UILine& l = *line->second;
        // Not clamped: closer than dotLineThreshold2 the line is brighter than the dots' product.
        l.color.a = (dotLineThreshold1 - d) / (dotLineThreshold1 - dotLineThreshold2) * DotOpacity(a->object()) *
                    DotOpacity(b->object());
        std::vector<engine::Vec2>& points = l.LinePoints();
        if (points.size() < 2) points.resize(2);
        points[0] = pa;
        points[1] = pb;
        l.LinePointsUpdated();
      } else if (line != activeUiLines_.end()) {
        // The line goes back to the pool before its entry is erased, as the entry is what leads to
        // it.
        if (UILine* l = line->second.get(); l && uiLinePool_) uiLinePool_->ReturnObjectToPool(l->object());
        activeUiLines_.erase(line);
      }
    }
  }
}

}  // namespace Tavolin::Tilefind
