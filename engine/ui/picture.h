#pragma once
// A run-time picture: RGBA pixels that code draws, then commits for drawing. Backends upload
// a picture again only when its version changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Picture {
 public:
  // How the picture is sampled when drawn larger or smaller than its pixels.
  enum class Sampling { Linear, Nearest };

  Picture(int width, int height, std::string name = {});
  static std::shared_ptr<Picture> Create(int width, int height, std::string name = {}) {
    return std::make_shared<Picture>(width, height, std::move(name));
  }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // Row 0 is the top row.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  void Fill(Color c);
  // Premultiplied? No: straight RGBA8, 0xAABBGGRR little-endian words (R in the low byte).
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  std::vector<uint32_t>& mutablePixels() { return pixels_; }
  Sampling sampling() const { return sampling_; }
  void SetSampling(Sampling s) { sampling_ = s; }
  // Makes the pixel changes visible to drawing.
  void Commit() { ++version_; }
  uint64_t version() const { return version_; }

 private:
  int width_, height_;
  std::string name_;
  std::vector<uint32_t> pixels_;
  uint64_t version_ = 1;
  Sampling sampling_ = Sampling::Linear;
};

}  // namespace engine
