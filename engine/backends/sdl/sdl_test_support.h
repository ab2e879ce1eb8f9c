#pragma once
// Helpers the SDL backend tests share.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/picture.h"

namespace engine::sdl::test_support {

// An upright quad (pixels, origin bottom-left) in `c`, showing `picture` when given, cut by
// `clip` when given.
inline void AddQuad(DrawList& list, RectF r, Color c, std::shared_ptr<Picture> picture = nullptr,
                    const RectF* clip = nullptr) {
  const int base = static_cast<int>(list.vertices.size());
  list.vertices.push_back({{r.x, r.yMax()}, c, {0, 0}});
  list.vertices.push_back({{r.xMax(), r.yMax()}, c, {1, 0}});
  list.vertices.push_back({{r.xMax(), r.y}, c, {1, 1}});
  list.vertices.push_back({{r.x, r.y}, c, {0, 1}});
  DrawCommand cmd;
  cmd.firstIndex = static_cast<int>(list.indices.size());
  for (int i : {0, 1, 2, 0, 2, 3}) list.indices.push_back(base + i);
  cmd.indexCount = 6;
  cmd.picture = std::move(picture);
  if (clip) {
    cmd.clipped = true;
    cmd.clip = *clip;
  }
  list.commands.push_back(cmd);
}

// A surface's pixels, row after row.
inline std::vector<uint32_t> Pixels(SDL_Surface& s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch);
    out.insert(out.end(), row, row + s.w);
  }
  return out;
}

// Pixels whose colour channels differ by more than `tolerance`; `first` gets the first one's index.
inline int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance,
                           size_t* first = nullptr) {
  int count = 0;
  for (size_t p = 0; p < a.size() && p < b.size(); ++p)
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a[p] >> shift) & 0xFF) - static_cast<int>((b[p] >> shift) & 0xFF)) > tolerance) {
        if (count++ == 0 && first) *first = p;
        break;
      }
  return count;
}

// Sets an environment variable (or unsets it, for a null value) for the scope of a test, then
// puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
};

}  // namespace engine::sdl::test_support
