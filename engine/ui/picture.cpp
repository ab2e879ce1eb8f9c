/*
 * Keeps pixels as packed words in one row-major array, converting float channels to bytes and
 * back. Writing pixels leaves the version alone, so callers commit once after a batch.
 */
#include "engine/ui/picture.h"

namespace engine {

static uint32_t Pack(Color c) {
  // Adding 0.5 before truncating rounds to the nearest byte: 0.5 becomes 127.5, then 128.
  auto ch = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.f + 0.5f); };
  return ch(c.r) | (ch(c.g) << 8) | (ch(c.b) << 16) | (ch(c.a) << 24);
}

// The sizes are declared before the pixels, so they are already clamped when the array is
// allocated.
Picture::Picture(int width, int height, std::string name)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u) {}

void Picture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = Pack(c);
}

Color Picture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  return {(p & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, ((p >> 16) & 0xFF) / 255.f, ((p >> 24) & 0xFF) / 255.f};
}

void Picture::Fill(Color c) {
  uint32_t p = Pack(c);
  for (auto& px : pixels_) px = p;
}

}  // namespace engine
