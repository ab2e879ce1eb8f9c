#pragma once
// A popup over the screens: opened with data and a closing callback, closed as cancelled or with
// data for the opener. It fades in while its container grows from nothing.
#include <any>
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/curve.h"
#include "games/tavolin/ui/ui_helper.h"

namespace engine {
class SceneObject;
}

namespace Tavolin {

// Called when a popup closes: whether it was cancelled, and what it hands back.
using PopupClosed = std::function<void(bool cancelled, const std::vector<std::any>& outData)>;

class Popup : public engine::ComponentOf<Popup, UIHelper> {
 public:
  static constexpr const char* kTypeName = "Popup";
  Popup() = default;
  // A copy is a closed popup of the same make.
  Popup(const Popup& o) : ComponentOf(o), animDuration(o.animDuration), animCurve(o.animCurve), animContainer(o.animContainer) {}

  float animDuration = 0.25f;
  engine::AnimationCurve animCurve = engine::AnimationCurve::EaseInOut();
  engine::Ref<engine::SceneObject> animContainer;

  bool isInitialized() const { return isInitialized_; }
  bool isShowing() const { return isShowing_; }

  virtual void Initialize();
  void Show(const std::vector<std::any>& inData, PopupClosed callback);
  void Hide(bool cancelled, const std::vector<std::any>& outData = {});

  void RemapRefs(const engine::RefMap& map) override { map.Remap(animContainer); }

 protected:
  virtual void OnShowing(const std::vector<std::any>& /*inData*/) {}
  // By default tells the popup manager that this popup is closing.
  virtual void OnHiding();

 private:
  bool isInitialized_ = false;
  bool isShowing_ = false;
  PopupClosed callback_;
  int serial_ = 0;
};

}  // namespace Tavolin
