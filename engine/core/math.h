/*
 * Plain values with componentwise arithmetic: the operators leave their operands alone and return
 * a new value. Points and rectangles start at zero, while a colour starts as opaque white, which
 * leaves another colour unchanged when multiplied with it. Equality compares the floats exactly,
 * with no tolerance, so results of different calculations may differ by rounding. Ranges are not
 * enforced by the constructors or operators; callers who need a limit use Clamp01.
 */
#pragma once
// Small value types shared by the engine and the games: points, sizes, colours, rectangles.
#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Multiplies axis by axis, unlike operator*, which takes one factor for both: (2, 3) scaled by
  // (4, 5) is (8, 15).
  constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 XY() const { return {x, y}; }
};

// Colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB and an optional alpha.
  static constexpr Color Hex(unsigned rgb, float a = 1) {
    // Each channel is one byte divided by 255: 0xFF8000 gives r = 1, g = 128 / 255, about 0.502,
    // and b = 0. Bits above the low 24 are ignored.
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Tints one colour by another, alpha included: two alphas of 0.5 give 0.25.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

// Axis-aligned rectangle: x, y is the lower-left corner (y grows upward, as in the UI model).
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr RectF() = default;
  constexpr RectF(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  // All four edges count as inside, so a point on the border shared by two adjoining rectangles is
  // in both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  constexpr bool operator==(const RectF&) const = default;
  RectF Intersect(const RectF& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Sizes stop at zero, so rectangles that are apart or only touch give an empty result, not a
    // negative one. (0, 0, 10, 10) with (6, 4, 10, 10) gives (6, 4, 4, 6).
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
};

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// t is not limited, so values outside 0 to 1 go past the ends: Lerp(2, 6, 1.5) is 8.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
