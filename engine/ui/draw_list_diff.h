#pragma once
// Comparing frames: a copy of the last drawn list, and where a new list differs from it. A frame
// whose list equals the last one needs no drawing at all; one that differs in a few commands
// needs drawing only inside the changed commands' rectangles (old and new places).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/ui/draw_list.h"

namespace engine {

// Screen rectangle (pixels, origin bottom-left) a command may touch: its vertices' bounds, cut
// to its clip, grown by a pixel for smoothing at the edges. Empty when it draws nothing.
RectF CommandBounds(const DrawList& list, const DrawCommand& cmd);

class DrawListSnapshot {
 public:
  // Keeps a copy of `list` (texts and picture versions too) to compare later lists with.
  void Take(const DrawList& list);
  void Clear();
  bool empty() const { return !taken_; }
  // True when `list` draws exactly what the snapshot drew.
  bool Matches(const DrawList& list) const;
  // The rectangles where `list` draws differently from the snapshot (the old and the new places
  // of every changed command). Empty when it matches. `sameAtStart`, when given, gets how many
  // of the first commands are drawn exactly as before.
  std::vector<RectF> ChangedAreas(const DrawList& list, size_t* sameAtStart = nullptr) const;
  // The first command from `from` on that `list` draws differently from the snapshot's command
  // at its index and that covers at least `leastArea` square pixels (where it is now or was);
  // the list's size when none.
  size_t FirstLargeChange(const DrawList& list, size_t from, float leastArea) const;
  // The old and new rectangles of the commands before `end` that differ from the snapshot's at
  // their index; nullopt when the snapshot has fewer than `end` commands.
  std::optional<std::vector<RectF>> ChangedAreasBefore(const DrawList& list, size_t end) const;

 private:
  // With `ignoreClip`, alike but for where they are clipped.
  bool SameCommand(const DrawList& list, size_t newIndex, size_t oldIndex, bool ignoreClip = false) const;
  bool taken_ = false;
  DrawList list_;                       // its text views point into texts_
  std::vector<Text> texts_;
  std::vector<uint64_t> pictureVersions_;  // per command; 0 without a picture
};

// Merges rectangles that overlap or nearly touch, so each area is drawn once; gives up and
// returns `screen` whole when they cover most of it or are too many to be worth it.
std::vector<RectF> MergeAreas(std::vector<RectF> areas, const RectF& screen);

}  // namespace engine
