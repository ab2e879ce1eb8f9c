#pragma once
// The box above the grid that shows the letters being traced; when the trace is judged it fades
// out, or shakes first for a wrong word. A new trace stops any running shake or fade.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/text.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/label.h"

namespace Tavolin::Tilefind {

class SelectedWordHandler : public engine::ComponentOf<SelectedWordHandler> {
 public:
  static constexpr const char* kTypeName = "SelectedWordHandler";
  SelectedWordHandler() = default;
  SelectedWordHandler(const SelectedWordHandler& o)
      : ComponentOf(o),
        container(o.container),
        selectedLettersText(o.selectedLettersText),
        shakeForce(o.shakeForce),
        shakeAmount(o.shakeAmount),
        shakeAnimDuration(o.shakeAnimDuration),
        fadeAnimDuration(o.fadeAnimDuration) {}

  engine::Ref<engine::GroupFader> container;  // the box holding the traced letters
  engine::Ref<engine::Label> selectedLettersText;
  float shakeForce = 10;          // horizontal offset of one shake step
  float shakeAmount = 3;          // number of shake steps
  float shakeAnimDuration = 0.5f; // s, one shake step
  float fadeAnimDuration = 0.5f;  // s, fade-out of the box

  // Box transparent and active.
  void Initialize();
  // Stops running shakes and fades, shows the box at its place with the text.
  void SetSelectedLetters(engine::TextView letters);
  void FadeOut();
  void ShakeAndFadeOut();

  void RemapRefs(const engine::RefMap& map) override {
    map.Remap(container);
    map.Remap(selectedLettersText);
  }

 private:
  engine::Routine StartShake();
  void ShakeLeft();
  void ShakeRight();
  void MoveTo(float x);
  engine::RoutineHandle shake_;
};

}  // namespace Tavolin::Tilefind
