#pragma once
// Sits on the letter tile template: its button's press reports the pressed tile to the
// controller. Being part of the template, the binding comes with every copy.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Jumbla {

class JumblaGameController;

class JumblaLetter : public engine::ComponentOf<JumblaLetter> {
 public:
  static constexpr const char* kTypeName = "JumblaLetter";
  engine::Ref<JumblaGameController> gameController;
  void Pressed();
  void RemapRefs(const engine::RefMap& m) override { m.Remap(gameController); }
};

}  // namespace Jumbla
