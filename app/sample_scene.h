#pragma once
// "Sample": a small built-in scene that shows the program works end to end (window, pointer,
// labels, switching objects on and off) before any game scene is registered.
//
//   Canvas/Title         a title label
//   Canvas/Counter       "0", one more for every tap on TapButton
//   Canvas/TapButton     increments the counter
//   Canvas/PanelButton   shows or hides Canvas/Panel (its label says which it will do)
//   Canvas/Panel         a second panel, hidden at the start
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Runtime;
class SceneObject;
class Label;
}

namespace arcade {

inline constexpr const char* kSampleSceneName = "Sample";

// The sample scene's behaviour: the counter and the panel switch.
class SampleController : public engine::ComponentOf<SampleController> {
 public:
  static constexpr const char* kTypeName = "SampleController";
  engine::Ref<engine::Label> counterLabel;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::Label> panelButtonLabel;
  int count = 0;

  void Increment();
  void TogglePanel();
  void RemapRefs(const engine::RefMap& m) override;
};

void BuildSampleScene(engine::Runtime& runtime, engine::SceneObject& root);
void RegisterSampleScene(engine::Runtime& runtime);

}  // namespace arcade
