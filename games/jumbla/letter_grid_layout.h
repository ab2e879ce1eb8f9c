#pragma once
// Places the shown children of the letter grid in cells of one size, row by row from the top,
// each row centred. A child can be held out of the layout while code moves it (a swap): its
// cell stays reserved, so its neighbours do not close up.
// With `growToFill`, the whole grid is drawn larger (never smaller), up to `maxGrowth` times,
// so that its rows fill the area: the cells keep their size and proportions inside it.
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
  bool growToFill = false;
  float maxGrowth = 2;

  // How much larger `count` cells of `cell` with `spacing` can be drawn and still fit `area`
  // in some number of rows: at least 1, at most `maxGrowth`.
  static float FitScale(int count, engine::Vec2 cell, engine::Vec2 spacing, engine::Vec2 area, float maxGrowth);

  // Places the children now (the frame does it after its updates).
  void Rebuild();
  void Hold(engine::SceneObject& child);
  void Release(engine::SceneObject& child);
  bool IsHeld(const engine::SceneObject& child) const;

  void OnAfterFrame() override { Rebuild(); }

 private:
  std::vector<engine::Ref<engine::SceneObject>> held_;
  float applied_ = 1;  // the growth last given to the grid's scale
};

}  // namespace Jumbla
