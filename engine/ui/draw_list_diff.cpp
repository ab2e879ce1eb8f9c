/*
 * Finds which parts of the screen differ between a draw list and a kept copy of an earlier one. A
 * snapshot takes the copy with Take; later lists are then compared with it command by command, in
 * drawing order. Commands that differ are turned into pixel rectangles covering both their old and
 * new places, and MergeAreas reduces those to a few separate rectangles or the whole screen.
 * Comparisons read the state left by the last Take, so Take has to follow them if the next list is
 * to be compared with this one.
 */
#include "engine/ui/draw_list_diff.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The command's vertex run (commands index one contiguous run of the list's vertices).
std::pair<int, int> VertexRun(const DrawList& list, const DrawCommand& cmd) {
  // An empty run is given as hi < lo, which callers test for or loop over zero times; it also
  // keeps the dereference below off an empty range.
  if (cmd.indexCount <= 0) return {0, -1};
  auto first = list.indices.begin() + cmd.firstIndex;
  auto [lo, hi] = std::minmax_element(first, first + cmd.indexCount);
  return {*lo, *hi};
}

// Exact comparison, with no tolerance: a vertex moved by a fraction of a pixel counts as changed.
bool SameVertex(const DrawVertex& a, const DrawVertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.color == b.color && a.uv.x == b.uv.x &&
         a.uv.y == b.uv.y;
}

// Gaps of up to `slack` pixels, and edges that just touch, count as overlap.
bool Overlap(const RectF& a, const RectF& b, float slack) {
  return a.x <= b.xMax() + slack && b.x <= a.xMax() + slack && a.y <= b.yMax() + slack && b.y <= a.yMax() + slack;
}

RectF Union(const RectF& a, const RectF& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

}  // namespace

RectF CommandBounds(const DrawList& list, const DrawCommand& cmd) {
  auto [lo, hi] = VertexRun(list, cmd);
  if (hi < lo) return {};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int v = lo; v <= hi; ++v) {
    const Vec2 p = list.vertices[static_cast<size_t>(v)].position;
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Grown to whole pixels plus one more on each side: x from 10.2 to 20.5 becomes 9 to 22. The
  // clip is applied afterwards, so the margin never reaches outside it.
  RectF r{std::floor(x0) - 1, std::floor(y0) - 1, std::ceil(x1) - std::floor(x0) + 2, std::ceil(y1) - std::floor(y0) + 2};
  if (cmd.clipped) r = r.Intersect(cmd.clip);
  return r;
}

void DrawListSnapshot::Clear() {
  taken_ = false;
  list_.Clear();
  texts_.clear();
  pictureVersions_.clear();
}

void DrawListSnapshot::Take(const DrawList& list) {
  list_.vertices = list.vertices;
  list_.indices = list.indices;
  list_.commands = list.commands;
  // The texts copied into strings kept from the last time (most keep their length).
  texts_.resize(list.commands.size());
  pictureVersions_.clear();
  for (size_t i = 0; i < list.commands.size(); ++i) {
    const DrawCommand& cmd = list.commands[i];
    texts_[i].assign(cmd.text);
    // The copied command shares the picture itself, so a later change to its contents would show
    // in both lists; the version noted here is what reveals it.
    pictureVersions_.push_back(cmd.picture ? cmd.picture->version() : 0);
  }
  // The copied views still point at the caller's text, which lasts only until the next Build. They
  // are redirected once texts_ has its final size, as resizing could move the strings.
  for (size_t i = 0; i < list_.commands.size(); ++i) list_.commands[i].text = texts_[i];
  taken_ = true;
}

// `n` indexes the new list and `o` the snapshot. The command's object is not compared, so equal
// output from another object counts as the same.
bool DrawListSnapshot::SameCommand(const DrawList& list, size_t n, size_t o, bool ignoreClip) const {
  const DrawCommand& a = list.commands[n];
  const DrawCommand& b = list_.commands[o];
  if (a.kind != b.kind || a.picture != b.picture || a.indexCount != b.indexCount || a.fontPixels != b.fontPixels ||
      a.bold != b.bold || a.clipped != b.clipped || a.isFocusRing != b.isFocusRing || a.text != b.text)
    return false;
  if (a.clipped && !ignoreClip && !(a.clip == b.clip)) return false;
  if (a.picture && a.picture->version() != pictureVersions_[o]) return false;
  auto [aLo, aHi] = VertexRun(list, a);
  auto [bLo, bHi] = VertexRun(list_, b);
  if (aHi - aLo != bHi - bLo) return false;
  // Indices are compared relative to each run's lowest, so a command pushed along by extra
  // vertices before it still matches: 4, 5, 6 and 8, 9, 10 both become 0, 1, 2.
  for (int i = 0; i < a.indexCount; ++i)
    if (list.indices[static_cast<size_t>(a.firstIndex + i)] - aLo != list_.indices[static_cast<size_t>(b.firstIndex + i)] - bLo)
      return false;
  for (int v = 0; v <= aHi - aLo; ++v)
    if (!SameVertex(list.vertices[static_cast<size_t>(aLo + v)], list_.vertices[static_cast<size_t>(bLo + v)])) return false;
  return true;
}

bool DrawListSnapshot::Matches(const DrawList& list) const {
  if (!taken_ || list.commands.size() != list_.commands.size()) return false;
  for (size_t i = 0; i < list.commands.size(); ++i)
    if (!SameCommand(list, i, i)) return false;
  return true;
}

std::vector<RectF> DrawListSnapshot::ChangedAreas(const DrawList& list, size_t* sameAtStart) const {
  std::vector<RectF> areas;
  const size_t n = list.commands.size(), m = list_.commands.size();
  // Unchanged at the start and at the end; what lies between changed (compared pairwise when
  // both lists have as many commands there, so two far-apart changes stay two small areas).
  size_t head = 0;
  while (head < n && head < m && SameCommand(list, head, head)) ++head;
  if (sameAtStart) *sameAtStart = head;
  // Limited to what the head left over, so no command is counted twice. From A B C to A X B C,
  // head is 1 and tail is 2, leaving only X as changed.
  size_t tail = 0;
  while (tail < n - head && tail < m - head && SameCommand(list, n - 1 - tail, m - 1 - tail)) ++tail;
  auto add = [&](const RectF& r) {
    if (r.width > 0 && r.height > 0) areas.push_back(r);
  };
  if (n - head - tail == m - head - tail) {
    for (size_t i = head; i < n - tail; ++i) {
      if (SameCommand(list, i, i)) continue;
      const DrawCommand& now = list.commands[i];
      if (now.clipped && SameCommand(list, i, i, true)) {
        // Only the clip moved (a bar running down under its clip, a view's edge): what it
        // uncovered or covered, not the whole command. A pixel more each side for the clip's
        // rounding to whole pixels.
        DrawCommand unclipped = now;
        unclipped.clipped = false;
        // Measured without the clip, since the present clip would cut off the strip that only the
        // old one showed.
        const RectF drawn = CommandBounds(list, unclipped);
        const RectF& was = list_.commands[i].clip;
        const RectF& is = now.clip;
        const RectF both = was.Intersect(is);
        const RectF either = Union(was, is);
        auto addStrip = [&](float x0, float y0, float x1, float y1) {
          if (x1 > x0 && y1 > y0) add(RectF{x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2}.Intersect(drawn));
        };
        if (both.width <= 0 || both.height <= 0) {
          addStrip(either.x, either.y, either.xMax(), either.yMax());
        } else {
          // If a clip 0 to 100 wide and 0 to 20 high shrinks to 60 wide, only the right strip is
          // not empty: x 59 to 101, y -1 to 21, then cut to what is drawn.
          addStrip(either.x, either.y, either.xMax(), both.y);                // below
          addStrip(either.x, both.yMax(), either.xMax(), either.yMax());      // above
          addStrip(either.x, both.y, both.x, both.yMax());                    // left
          addStrip(both.xMax(), both.y, either.xMax(), both.yMax());          // right
        }
        continue;
      }
      add(CommandBounds(list, now));
      // The old place needs repainting too, or a moved command would leave its former image
      // behind.
      add(CommandBounds(list_, list_.commands[i]));
    }
  } else {
    for (size_t i = head; i < n - tail; ++i) add(CommandBounds(list, list.commands[i]));
    for (size_t i = head; i < m - tail; ++i) add(CommandBounds(list_, list_.commands[i]));
  }
  return areas;
}

// Commands past the snapshot's end count as changed, with no old area. Returns the list's size
// when no change reaches `leastArea`.
size_t DrawListSnapshot::FirstLargeChange(const DrawList& list, size_t from, float leastArea) const {
  const size_t n = list.commands.size(), m = list_.commands.size();
  for (size_t i = from; i < n; ++i) {
    if (i < m && SameCommand(list, i, i)) continue;
    const RectF now = CommandBounds(list, list.commands[i]);
    const RectF was = i < m ? CommandBounds(list_, list_.commands[i]) : RectF{};
    if (std::max(now.width * now.height, was.width * was.height) >= leastArea) return i;
  }
  return n;
}

// Pairs the first `end` commands by index. No value means the lists can't be compared that far; an
// empty vector means no area changed.
std::optional<std::vector<RectF>> DrawListSnapshot::ChangedAreasBefore(const DrawList& list, size_t end) const {
  if (!taken_ || list_.commands.size() < end || list.commands.size() < end) return std::nullopt;
  std::vector<RectF> areas;
  auto add = [&](const RectF& r) {
    if (r.width > 0 && r.height > 0) areas.push_back(r);
  };
  for (size_t i = 0; i < end; ++i)
    if (!SameCommand(list, i, i)) {
      add(CommandBounds(list, list.commands[i]));
      add(CommandBounds(list_, list_.commands[i]));
    }
  return areas;
}

std::vector<RectF> MergeAreas(std::vector<RectF> areas, const RectF& screen) {
  constexpr size_t kMostAreas = 16;
  constexpr float kSlack = 8;  // nearly touching areas are drawn as one
  for (RectF& a : areas) a = a.Intersect(screen);
  std::erase_if(areas, [](const RectF& a) { return a.width <= 0 || a.height <= 0; });
  if (areas.size() > 4 * kMostAreas) return {screen};  // merging that many costs more than it saves
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i)
      for (size_t j = i + 1; j < areas.size(); ++j)
        if (Overlap(areas[i], areas[j], kSlack)) {
          areas[i] = Union(areas[i], areas[j]);
          // The search starts again after each merge, because the grown rectangle may now reach
          // ones already passed over. Each merge removes one area, so the loop ends.
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  // The areas no longer overlap here, so the sum counts no pixel twice. On a 1000 by 1000 screen,
  // more than 600000 covered pixels give the whole screen.
  float covered = 0;
  for (const RectF& a : areas) covered += a.width * a.height;
  if (areas.size() > kMostAreas || covered > 0.6f * screen.width * screen.height) return {screen};
  return areas;
}

}  // namespace engine
