#pragma once
// A hint button: shows the stock of its hint, or its price when none is left, and keeps that
// up to date as the stock changes. Its click (wired in the scene) uses the hint.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "games/tilefind/data/hint_info.h"

namespace engine {
class SceneObject;
}

namespace Tavolin::Tilefind {

class HintButton : public engine::ComponentOf<HintButton> {
 public:
  static constexpr const char* kTypeName = "HintButton";
  HintButton() = default;
  HintButton(const HintButton& o)
      : ComponentOf(o),
        hintId(o.hintId),
        costContainer(o.costContainer),
        costText(o.costText),
        amountContainer(o.amountContainer),
        amountText(o.amountText) {}

  std::string hintId;
  engine::Ref<engine::SceneObject> costContainer;
  engine::Ref<engine::Label> costText;
  engine::Ref<engine::SceneObject> amountContainer;
  engine::Ref<engine::Label> amountText;

  // Looked up before the first frame; none when the id is unknown.
  const HintInfo* hintInfo() const { return hintInfo_ ? &*hintInfo_ : nullptr; }

  // The button's click: the game manager's UseHint(hintId).
  void OnClicked();

  void OnStart() override;
  void OnDestroyed() override;
  void RemapRefs(const engine::RefMap& map) override { map.Remap(costContainer, costText, amountContainer, amountText); }

 protected:
  void UpdateState();
  void OnHintAmountUpdated(const std::string& id);

 private:
  std::optional<HintInfo> hintInfo_;
  int listenerId_ = 0;
  bool listening_ = false;
};

}  // namespace Tavolin::Tilefind
