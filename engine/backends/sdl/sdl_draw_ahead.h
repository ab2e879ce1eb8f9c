#pragma once
// Makes ready, in frames with time to spare, what hidden DrawAhead subtrees (engine/ui/draw_ahead.h)
// draw once shown: their lists are built as if their own faders were at full alpha (by a builder
// of its own, so the window's layouts and scale tracking are untouched; the measurer it shares
// keeps the measured lines), then each command is prepared in the renderer (text rendered, large
// panels worked out strip by strip), a little per frame. The lists are built again now and then
// while the subtrees stay hidden, which also keeps what was prepared from being let go as unused.
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "engine/ui/draw_list.h"

namespace engine {
class Runtime;
class TextMeasurer;
}  // namespace engine

namespace engine::sdl {

class DrawListRenderer;

class DrawAheadPreparer {
 public:
  explicit DrawAheadPreparer(TextMeasurer& measurer) : builder_(measurer) {}

  // After a frame is drawn, `spent` what drawing it took: a frame that took less than kIdleMs
  // gives up to kBudgetMs to preparing; a busier one gives nothing.
  void AfterFrame(Runtime& runtime, DrawListRenderer& drawer, int targetHeight, double spentMs);
  static constexpr double kIdleMs = 4.0;
  static constexpr double kBudgetMs = 1.5;
  // Frames between two builds of the hidden subtrees' lists, once all was prepared.
  static constexpr uint64_t kRebuildFrames = 60;

  // For tests: commands prepared so far, and whether the last list built is all prepared.
  size_t prepared() const { return prepared_; }
  bool done() const { return next_ >= list_.commands.size(); }

 private:
  // The hidden DrawAhead subtrees' commands as if shown; false when there are none.
  bool BuildHidden(Runtime& runtime);
  DrawListBuilder builder_;
  DrawList list_;
  size_t next_ = 0;
  uint64_t frame_ = 0, builtAt_ = 0;
  bool built_ = false;
  size_t prepared_ = 0;
};

}  // namespace engine::sdl
