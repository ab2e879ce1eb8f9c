#pragma once
// The crossword kit's value tweens: one value of one object animated over wall-clock
// milliseconds with an easing style, optionally looping, reporting the end through a callback.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_property.h"

namespace engine {
class Graphic;
}

namespace CrosswordGame {

enum class TweenType : int32_t {
  PositionX = 0, PositionY = 1, PositionZ = 2, ScaleX = 3, ScaleY = 4, ScaleZ = 5, RotateX = 6, RotateY = 7,
  RotateZ = 8, Rotation = 9, RotationPoint = 10, ColourGraphic = 11, ColourMaterial = 12, PivotX = 13, PivotY = 14,
  RectWidth = 15, RectHeight = 16, GroupAlpha = 17
};
enum class TweenStyle : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2 };
enum class LoopType : int32_t { None = 0, Reset = 1, Reverse = 2 };

struct Utilities {
  static float EaseIn(float t) { return engine::EaseIn(t); }
  static float EaseOut(float t) { return engine::EaseOut(t); }
};

class Tween : public engine::ComponentOf<Tween> {
 public:
  static constexpr const char* kTypeName = "Tween";
  using FinishCallback = std::function<void(engine::SceneObject&)>;

  TweenType tweenType = TweenType::PositionX;
  TweenStyle tweenStyle = TweenStyle::Linear;
  float duration = 0;
  double startTime = 0, endTime = 0;
  LoopType loopType = LoopType::None;
  bool useRect = false;
  FinishCallback finishCallback;
  bool isDestroyed = false;
  std::function<float(float)> animationCurve;
  float fromValue = 0, toValue = 0;
  bool useLocal = false;
  engine::Color fromColour, toColour;
  // Rotation about a point: the fixed point, or the object whose position is the (moving)
  // point; the axis through it; the angle turned so far. Rotation: from and to angles.
  engine::Vec3 point;
  engine::Ref<engine::SceneObject> pointT;
  engine::Vec3 axis{0, 0, 1};
  float angleSoFar = 0;
  engine::Vec3 fromPoint, toPoint;

  // Creation helpers (each returns the tween, new or the live one of that type).
  static Tween* PositionX(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, bool local = false, LoopType loop = LoopType::None);
  static Tween* PositionY(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, bool local = false, LoopType loop = LoopType::None);
  static Tween* PositionZ(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, bool local = false, LoopType loop = LoopType::None);
  static Tween* ScaleX(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  static Tween* ScaleY(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  static Tween* ScaleZ(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  static Tween* RotateX(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  static Tween* RotateY(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  static Tween* RotateZ(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  // All three angles at once, from one set of angles (degrees) to another.
  static Tween* Rotation(engine::SceneObject& o, TweenStyle s, engine::Vec3 from, engine::Vec3 to, float durationMs, LoopType loop = LoopType::None);
  // Turns the object by `angle` degrees about `axis` through a world point, or through the
  // current world position of `movingPoint`; its own angles turn with it.
  static Tween* RotateAround(engine::SceneObject& o, TweenStyle s, engine::Vec3 point, engine::Vec3 axis, float angle, float durationMs, LoopType loop = LoopType::None);
  static Tween* RotateAround(engine::SceneObject& o, TweenStyle s, engine::SceneObject& movingPoint, engine::Vec3 axis, float angle, float durationMs, LoopType loop = LoopType::None);
  static Tween* PivotX(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  static Tween* PivotY(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  // The colour of the object's interface graphic.
  static Tween* Colour(engine::SceneObject& o, TweenStyle s, engine::Color from, engine::Color to, float durationMs, LoopType loop = LoopType::None);
  // The object's material colour (tints everything it draws).
  static Tween* ColourMaterial(engine::SceneObject& o, TweenStyle s, engine::Color from, engine::Color to, float durationMs, LoopType loop = LoopType::None);
  static Tween* GroupAlpha(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  static Tween* RectWidth(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);
  static Tween* RectHeight(engine::SceneObject& o, TweenStyle s, float from, float to, float durationMs, LoopType loop = LoopType::None);

  Tween* SetFinishCallback(FinishCallback cb) {
    finishCallback = std::move(cb);
    return this;
  }
  Tween* SetUseRect(bool on) {
    useRect = on;
    return this;
  }
  Tween* SetAnimationCurve(std::function<float(float)> curve) {
    animationCurve = std::move(curve);
    return this;
  }

  static Tween* GetTween(engine::SceneObject& o, TweenType type);
  static void RemoveTween(engine::SceneObject& o, TweenType type);
  static void RemoveAllTweens(engine::SceneObject& o);
  void DestroyTween();

  float GetLerpT(double now) const;
  void OnFrame() override;
  void RemapRefs(const engine::RefMap& m) override { m.Remap(pointT); }

 private:
  static Tween* Create(engine::SceneObject& o, TweenType type, TweenStyle s, float from, float to, float durationMs,
                       bool local, LoopType loop);
  void Apply(float t);
  void ApplyRotationAbout(float t);
  bool timed_ = false;
  bool aboutMovingPoint_ = false;
};

}  // namespace CrosswordGame
