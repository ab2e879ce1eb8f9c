#pragma once
// Helpers the SDL backend tests share.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine::sdl::test_support {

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
