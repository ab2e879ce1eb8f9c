#pragma once
// A small anti-aliased painter for the picture library: shapes given as signed distance
// functions in units of the picture's height (x right, y down; a square picture is the unit
// square), composited "over" the picture's pixels.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/picture.h"

namespace engine::paint {

// Signed distances in unit-square coordinates: negative inside, positive outside.
float Circle(Vec2 p, Vec2 centre, float radius);
float Ellipse(Vec2 p, Vec2 centre, Vec2 radii);
// Box from its top-left corner and size, with rounded corners.
float RoundBox(Vec2 p, RectF box, float radius);
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float Polygon(Vec2 p, const std::vector<Vec2>& points);
inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

using Sdf = std::function<float(Vec2)>;

class Painter {
 public:
  explicit Painter(Picture& picture) : picture_(picture) {}
  // Blocks of pixels whose centre lies far enough inside or outside the shape are filled whole
  // or skipped without asking the shape at each pixel (the shapes' distances never grow faster
  // than the distance moved). Off: every pixel is asked (tests compare the two).
  void SetSkipsUniformBlocks(bool on) { skipUniformBlocks_ = on; }
  // Fills the shape; `bounds` (unit square, top-left and size) limits the pixels visited.
  void Fill(const Sdf& shape, Color color, RectF bounds = {0, 0, 1, 1});
  // Fills the shape grown by `width`, then the shape itself: an outlined shape.
  void FillOutlined(const Sdf& shape, Color fill, Color outline, float width, RectF bounds = {0, 0, 1, 1});

  void DrawCircle(Vec2 centre, float radius, Color color);
  void DrawRing(Vec2 centre, float radius, float halfWidth, Color color);
  void DrawBox(RectF box, float radius, Color color);
  void DrawLine(Vec2 a, Vec2 b, float halfWidth, Color color);
  void DrawPolygon(const std::vector<Vec2>& points, Color color);

 private:
  Picture& picture_;
  bool skipUniformBlocks_ = true;
};

}  // namespace engine::paint
