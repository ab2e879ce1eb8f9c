#pragma once
// One dot of the connection decoration: spawned at a random place on one edge of its parent's
// area, it fades in, crosses the area at a steady speed and fades out on the far side.
#include "engine/core/math.h"
#include "games/tavolin/ui/object_spawner.h"

namespace Tavolin::Tilefind {

class ConnectionDot : public engine::ComponentOf<ConnectionDot, SpawnObject> {
 public:
  static constexpr const char* kTypeName = "ConnectionDot";
  ConnectionDot() = default;
  ConnectionDot(const ConnectionDot& o)
      : ComponentOf(o), minSpeed(o.minSpeed), maxSpeed(o.maxSpeed), fadeDuration(o.fadeDuration) {}

  float minSpeed = 40;       // layout units per second
  float maxSpeed = 90;
  float fadeDuration = 0.5f; // s, fade in after spawning and out at the far edge

  void Spawned() override;
  void OnFrame() override;

  engine::Vec2 velocity() const { return velocity_; }

 private:
  engine::Vec2 velocity_{0, 0};
  bool moving_ = false;
};

}  // namespace Tavolin::Tilefind
