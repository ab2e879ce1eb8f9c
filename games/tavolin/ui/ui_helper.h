#pragma once
// The base of the word-grid interface components: the element's rectangle and group fader
// (added when missing), and three small effects, each restarted when asked again.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GroupFader;
class UiRect;
}  // namespace engine

namespace Tavolin {

class UIHelper : public engine::ComponentOf<UIHelper> {
 public:
  static constexpr const char* kTypeName = "UIHelper";
  UIHelper() = default;
  UIHelper(const UIHelper& o) : ComponentOf(o) {}

  engine::UiRect& RectT() const;
  // The element's group fader; one is added when it has none.
  engine::GroupFader& CG();

  // Alternately to startX - force and startX + force, `count` moves of `duration` each, then back.
  void Shake(float startX, int count, float force, float duration);
  // `count` times up to startScale * force and back, each beat lasting `duration`.
  void Pulse(float startScale, int count, float force, float duration);
  // Turns to -force, then between +force and -force `count` times, then back to 0.
  void Twist(int count, float force, float duration);

 private:
  engine::Routine ShakeRoutine(float startX, int count, float force, float duration);
  engine::Routine PulseRoutine(float startScale, int count, float force, float duration);
  engine::Routine TwistRoutine(int count, float force, float duration);
  engine::Ref<engine::GroupFader> cg_;
  engine::RoutineHandle shake_, pulse_, twist_;
};

}  // namespace Tavolin
