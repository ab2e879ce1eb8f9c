#pragma once
// A scene binding: calls its listeners once, when the scene starts (before the first frame
// update), e.g. SafeAreaScript::AdjustScreen.
#include "engine/core/event.h"

namespace Menus {

class StartEvents : public engine::ComponentOf<StartEvents> {
 public:
  static constexpr const char* kTypeName = "StartEvents";
  engine::Event<> onStart;

  void OnStart() override { onStart.Invoke(); }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(onStart); }
};

}  // namespace Menus
