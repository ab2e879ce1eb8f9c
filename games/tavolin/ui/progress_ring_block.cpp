/*
 * Progress becomes one rotation for each half piece, starting from zero on creation.
 */
#include "games/tavolin/ui/progress_ring_block.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"

namespace Tavolin {

void ProgressRingBlock::OnCreated() { SetProgress(0); }

void ProgressRingBlock::SetProgress(float p) {
  progress_ = p;
  // At 0.75 the first piece stands at 0 degrees and the second at 90.
  if (auto* first = firstHalf.get()) first->rect().rotation = 180 - 180 * std::clamp(2 * p, 0.0f, 1.0f);
  if (auto* second = secondHalf.get()) second->rect().rotation = 180 - 180 * std::clamp(2 * p - 1, 0.0f, 1.0f);
}

}  // namespace Tavolin
