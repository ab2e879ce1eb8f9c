#pragma once
// Animates one value of an interface element over frame time: a position, scale, turn, size,
// the drawable's colour or the group alpha. Several may sit on one element. The helpers
// (PositionX, Alpha, Color...) prepare an animation that removes itself when it ends and reuse
// the element's live animation of the same kind instead of stacking another.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/curve.h"
#include "engine/ui/property_animation.h"

namespace engine {
class Graphic;
class GroupFader;
class SceneObject;
}  // namespace engine

namespace Tavolin {

class UIAnimation : public engine::ComponentOf<UIAnimation> {
 public:
  static constexpr const char* kTypeName = "UIAnimation";
  enum class Type { PositionX = 0, PositionY = 1, ScaleX = 2, ScaleY = 3, RotationZ = 4, Width = 5, Height = 6, Color = 7, Alpha = 8 };
  enum class LoopType { None = 0, Repeat = 1, Reverse = 2 };
  enum class Style { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

  UIAnimation() = default;
  // A copy keeps the configuration, not the run state.
  UIAnimation(const UIAnimation& o);

  std::string id;
  Type type = Type::PositionX;
  LoopType loopType = LoopType::None;
  Style style = Style::Linear;
  float duration = 1;
  float startDelay = 0;
  bool startOnFirstFrame = false;
  bool useCurrentFrom = false;
  bool playOnStart = false;
  engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear();
  float fromValue = 0, toValue = 1;
  engine::Color fromColor, toColor;
  bool destroyOnFinish = false;
  engine::Event<engine::SceneObject&> OnAnimationFinished;

  void Play();
  void Stop();
  bool IsPlaying() const { return isPlaying_; }
  float elapsedTime() const { return elapsedTime_; }
  // Eased progress for t in [0, 1].
  float Ease(float t) const;

  // Prepared, not yet played. The short forms start from the element's current value.
  static UIAnimation& PositionX(engine::SceneObject& element, float to, float duration);
  static UIAnimation& PositionX(engine::SceneObject& element, float from, float to, float duration);
  static UIAnimation& PositionY(engine::SceneObject& element, float to, float duration);
  static UIAnimation& PositionY(engine::SceneObject& element, float from, float to, float duration);
  static UIAnimation& ScaleX(engine::SceneObject& element, float to, float duration);
  static UIAnimation& ScaleX(engine::SceneObject& element, float from, float to, float duration);
  static UIAnimation& ScaleY(engine::SceneObject& element, float to, float duration);
  static UIAnimation& ScaleY(engine::SceneObject& element, float from, float to, float duration);
  static UIAnimation& RotationZ(engine::SceneObject& element, float to, float duration);
  static UIAnimation& RotationZ(engine::SceneObject& element, float from, float to, float duration);
  static UIAnimation& Width(engine::SceneObject& element, float to, float duration);
  static UIAnimation& Width(engine::SceneObject& element, float from, float to, float duration);
  static UIAnimation& Height(engine::SceneObject& element, float to, float duration);
  static UIAnimation& Height(engine::SceneObject& element, float from, float to, float duration);
  static UIAnimation& Alpha(engine::SceneObject& element, float to, float duration);
  static UIAnimation& Alpha(engine::SceneObject& element, float from, float to, float duration);
  static UIAnimation& Color(engine::Graphic& drawable, engine::Color to, float duration);
  static UIAnimation& Color(engine::Graphic& drawable, engine::Color from, engine::Color to, float duration);

  // The element's first live animation of that type, or none.
  static UIAnimation* GetAnimation(const engine::SceneObject& element, Type type);
  static void PlayAllById(const engine::SceneObject& element, const std::string& id);
  static void StopAllById(const engine::SceneObject& element, const std::string& id);
  static void DestroyAllAnimations(engine::SceneObject& element);

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  static UIAnimation& Prepare(engine::SceneObject& element, Type type, bool hasFrom, float from, float to, float duration);
  static UIAnimation& PrepareColour(engine::Graphic& drawable, bool hasFrom, engine::Color from, engine::Color to, float duration);
  bool Prepare();
  void Begin();
  void Apply(float t);
  engine::PropertyAnimation Track() const;

  float elapsedTime_ = 0;
  bool isPlaying_ = false;
  float delayLeft_ = -1;  // >= 0 while a start delay runs
  bool isDestroyed_ = false;
  engine::Ref<engine::GroupFader> addedFader_;  // the fader this animation added, removed with it
};

const char* AnimationTypeName(UIAnimation::Type type);

}  // namespace Tavolin
