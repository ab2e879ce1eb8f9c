/*
 * Spreads the preparation of hidden UI over idle frames as a resumable queue. BuildHidden fills
 * the list with the hidden subtrees' commands, and AfterFrame works through it from a saved
 * position, handing each command to the renderer until the frame's deadline. An emptied or
 * finished list counts as done, which lets a later idle frame build the next one.
 */
#include "engine/backends/sdl/sdl_draw_ahead.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/backends/sdl/sdl_draw.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/draw_ahead.h"
#include "engine/ui/group_fader.h"

namespace engine::sdl {

bool DrawAheadPreparer::BuildHidden(Runtime& runtime) {
  list_.Clear();
  next_ = 0;
  // Hidden by their own fader (shown by fading it in): at full alpha for the build only.
  std::vector<std::pair<GroupFader*, float>> faders;
  std::vector<const SceneObject*> roots;
  for (DrawAhead* ahead : runtime.FindComponents<DrawAhead>()) {
    if (!ahead->IsLive()) continue;
    GroupFader* fader = ahead->object().GetComponent<GroupFader>();
    if (!fader || !fader->enabled() || fader->alpha > 0) continue;
    faders.emplace_back(fader, fader->alpha);
    roots.push_back(&ahead->object());
  }
  if (roots.empty()) return false;
  for (auto& [fader, alpha] : faders) fader->alpha = 1;
  DrawList all;
  builder_.Build(runtime, all);
  // Restored straight after the build, or the hidden subtrees would show in the next frame.
  for (auto& [fader, alpha] : faders) fader->alpha = alpha;
  auto inside = [&](const SceneObject* o) {
    for (; o; o = o->parent())
      if (std::find(roots.begin(), roots.end(), o) != roots.end()) return true;
    return false;
  };
  // The commands keep their indices into the whole list's vertices.
  list_.vertices = std::move(all.vertices);
  list_.indices = std::move(all.indices);
  for (const DrawCommand& cmd : all.commands)
    if (inside(cmd.object)) list_.commands.push_back(cmd);
  return !list_.commands.empty();
}

void DrawAheadPreparer::AfterFrame(Runtime& runtime, DrawListRenderer& drawer, int targetHeight, double spentMs) {
  // Busy frames count too, so the rebuild interval runs on while nothing is prepared.
  ++frame_;
  if (spentMs >= kIdleMs) return;
  using Clock = std::chrono::steady_clock;
  // Taken before BuildHidden, so the build uses up part of the same budget.
  const Clock::time_point until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(kBudgetMs));
  if (done()) {
    if (built_ && frame_ < builtAt_ + kRebuildFrames) return;
    built_ = true;
    // Set even when nothing hidden is found, so the search also waits: after frame 100, the next
    // is at 160 or later.
    builtAt_ = frame_;
    if (!BuildHidden(runtime)) return;
  }
  while (next_ < list_.commands.size()) {
    if (Clock::now() >= until) return;
    // On false the position stays, so the next idle frame carries on with the same command.
    if (!drawer.Prepare(list_, list_.commands[next_], targetHeight, until)) return;
    ++next_;
    ++prepared_;
  }
  list_.Clear();
}

}  // namespace engine::sdl
