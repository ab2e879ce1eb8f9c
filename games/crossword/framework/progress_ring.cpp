/*
 * Turns a fraction or a count into two half-ring rotations and a whole-number percent label; both
 * SetProgress forms share TurnHalves but round their labels separately.
 */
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

int ProgressRing::PercentNumber(int completed, int total) {
  if (total <= 0 || completed <= 0) return 0;
  // Whole numbers avoid float error: 29 of 100 gives 2900 / 100 = 29, while 0.29f is slightly
  // under 0.29 and floors to 28.
  long long hundredths = static_cast<long long>(completed) * 100;
  if (hundredths < total) return 1;  // below one percent shows 1
  return static_cast<int>(hundredths / total);
}

namespace {
void TurnHalves(ProgressRing& ring, float p) {
  // The first half covers 0 to 0.5 and the second the rest: 0.75 gives rotations 0 and 90.
  float first = std::clamp(p * 2, 0.f, 1.f);
  float second = std::clamp((p - 0.5f) * 2, 0.f, 1.f);
  if (auto* a = ring.firstHalf.get()) a->rect().rotation = 180 - 180 * first;
  if (auto* b = ring.secondHalf.get()) b->rect().rotation = 180 - 180 * second;
}
}  // namespace

void ProgressRing::SetProgress(float p) {
  TurnHalves(*this, p);
  if (auto* t = percentText.get()) t->SetText(std::to_string(PercentNumber(p)) + "%");
}

void ProgressRing::SetProgress(int completed, int total) {
  TurnHalves(*this, total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0.f);
  if (auto* t = percentText.get()) t->SetText(std::to_string(PercentNumber(completed, total)) + "%");
}

}  // namespace CrosswordGame
