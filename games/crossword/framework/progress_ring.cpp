#include "games/crossword/framework/progress_ring.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace CrosswordGame {

int ProgressRing::PercentNumber(float p) {
  double v = static_cast<double>(p) * 100.0;
  // Any progress shows at least 1; 100 only when everything is done.
  return static_cast<int>(v < 1 ? std::ceil(v) : std::floor(v));
}

void ProgressRing::SetProgress(float p) {
  float first = std::clamp(p * 2, 0.f, 1.f);
  float second = std::clamp((p - 0.5f) * 2, 0.f, 1.f);
  if (auto* a = firstHalf.get()) a->rect().rotation = 180 - 180 * first;
  if (auto* b = secondHalf.get()) b->rect().rotation = 180 - 180 * second;
  if (auto* t = percentText.get()) t->SetText(std::to_string(PercentNumber(p)) + "%");
}

}  // namespace CrosswordGame
