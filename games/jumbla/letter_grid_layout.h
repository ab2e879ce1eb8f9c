#pragma once
// Places the shown children of the letter grid in cells of one size, row by row from the top,
// each row centred. A child can be held out of the layout while code moves it (a swap): its
// cell stays reserved, so its neighbours do not close up.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Jumbla {

class LetterGridLayout : public engine::ComponentOf<LetterGridLayout> {
 public:
  static constexpr const char* kTypeName = "LetterGridLayout";

  engine::Vec2 cellSize{200, 200};
  engine::Vec2 spacing{20, 20};

  // Places the children now (the frame does it after its updates).
  void Rebuild();
  void Hold(engine::SceneObject& child);
  void Release(engine::SceneObject& child);
  bool IsHeld(const engine::SceneObject& child) const;

  void OnAfterFrame() override { Rebuild(); }

 private:
  std::vector<engine::Ref<engine::SceneObject>> held_;
};

}  // namespace Jumbla
