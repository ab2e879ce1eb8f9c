/*
 * Draws the gift and hint pictures as plain painter functions and adds them to the engine's
 * picture library under fixed names. Each function works in coordinates where 0 to 1 spans the
 * picture and y grows downward, so shapes scale with whatever size is painted. Later calls paint
 * over earlier ones, which makes the order inside a function part of the picture. A separate
 * lookup maps background piece names to picture names and draws nothing itself.
 */
#include "games/tilefind/themes/theme_pictures.h"

#include <cmath>

#include "engine/ui/picture_library.h"
#include "engine/ui/picture_library_painter.h"

namespace Tavolin::Tilefind {
namespace {
using namespace engine;
using namespace engine::paint;

constexpr float kPi = 3.14159265358979f;
Color Hex(unsigned rgb, float a = 1) { return Color::Hex(rgb, a); }

const Color kBox = Hex(0xE74C3C), kBoxDark = Hex(0xC0392B), kRibbon = Hex(0xF4D03F), kRibbonDark = Hex(0xD4AC0D);

// The box without its lid: a red body with a vertical ribbon, filling the lower part.
void GiftBase(Painter& p) {
  p.DrawBox({0.14f, 0.3f, 0.72f, 0.64f}, 0.04f, kBox);
  p.DrawBox({0.14f, 0.3f, 0.72f, 0.06f}, 0.0f, kBoxDark);
  p.DrawBox({0.44f, 0.3f, 0.12f, 0.64f}, 0, kRibbon);
}

// The lid with its bow, filling the upper part; drawn over the base's top edge.
void GiftLid(Painter& p) {
  // Taking the absolute distance to the ellipse's edge and subtracting 0.035 leaves a hollow band
  // reaching 0.035 to either side of the edge. The left loop thus spans x from 0.185 to 0.535,
  // inside the rectangle passed last, which runs from 0.15 to 0.55. Widening a loop means widening
  // that rectangle too.
  p.Fill([](Vec2 q) { return std::fabs(Ellipse(q, {0.36f, 0.2f}, {0.14f, 0.09f})) - 0.035f; }, kRibbon, {0.15f, 0.05f, 0.4f, 0.3f});
  p.Fill([](Vec2 q) { return std::fabs(Ellipse(q, {0.64f, 0.2f}, {0.14f, 0.09f})) - 0.035f; }, kRibbon, {0.45f, 0.05f, 0.4f, 0.3f});
  // Drawn after the loops, which reach down to y 0.325, so the lid hides their lower ends and the
  // bow seems to rise from behind it.
  p.DrawBox({0.08f, 0.27f, 0.84f, 0.17f}, 0.035f, kBoxDark);
  p.DrawBox({0.44f, 0.27f, 0.12f, 0.17f}, 0, kRibbon);
  p.DrawCircle({0.5f, 0.27f}, 0.06f, kRibbonDark);
}

// The letter hint: a light bulb.
void HintLetter(Painter& p) {
  p.DrawCircle({0.5f, 0.4f}, 0.27f, Hex(0xFFD54F));
  p.DrawPolygon({{0.36f, 0.56f}, {0.64f, 0.56f}, {0.6f, 0.72f}, {0.4f, 0.72f}}, Hex(0xFFD54F));
  p.DrawBox({0.38f, 0.72f, 0.24f, 0.07f}, 0.02f, Hex(0x90A4AE));
  p.DrawBox({0.4f, 0.8f, 0.2f, 0.07f}, 0.02f, Hex(0x78909C));
  p.DrawCircle({0.41f, 0.32f}, 0.06f, Hex(0xFFF8E1, 0.9f));
  // Five rays, 45 degrees apart, from the left over the top to the right, since angles from pi to
  // 2 pi have a negative sine and y grows downward. For i = 0 the direction is (-1, 0), so the ray
  // runs from x 0.16 to x 0.06 at the bulb's height.
  for (int i = 0; i < 5; ++i) {
    const float a = kPi + i * kPi / 4;
    const Vec2 d{std::cos(a), std::sin(a)};
    p.DrawLine(Vec2{0.5f, 0.4f} + d * 0.34f, Vec2{0.5f, 0.4f} + d * 0.44f, 0.02f, Hex(0xFFB300));
  }
}

// The tile hint: a letter tile with a marker ring.
void HintTile(Painter& p) {
  p.DrawBox({0.14f, 0.14f, 0.72f, 0.72f}, 0.12f, Hex(0x5C6BC0));
  p.DrawBox({0.2f, 0.2f, 0.6f, 0.6f}, 0.09f, Hex(0xFFFFFF));
  p.DrawRing({0.5f, 0.5f}, 0.2f, 0.045f, Hex(0xE53935));
  p.DrawCircle({0.5f, 0.5f}, 0.07f, Hex(0xE53935));
}

// The shuffle hint: two arrows turning round each other.
void HintShuffle(Painter& p) {
  const Color c = Hex(0x26A69A);
  // The intersection keeps the part of the ring where y is below 0.5, the upper half; the next
  // call keeps the lower half.
  p.Fill([](Vec2 q) { return Intersect(std::fabs(Circle(q, {0.5f, 0.5f}, 0.3f)) - 0.05f, q.y - 0.5f); }, c);
  p.Fill([](Vec2 q) { return Intersect(std::fabs(Circle(q, {0.5f, 0.5f}, 0.3f)) - 0.05f, 0.5f - q.y); }, c);
  // The heads sit on the ring's ends at x 0.8 and 0.2, which is the centre 0.5 plus or minus the
  // radius 0.3. The right one points up and the left one down, so both turn the same way.
  p.DrawPolygon({{0.68f, 0.5f}, {0.92f, 0.5f}, {0.8f, 0.36f}}, c);
  p.DrawPolygon({{0.08f, 0.5f}, {0.32f, 0.5f}, {0.2f, 0.64f}}, c);
}

}  // namespace

void RegisterThemePictures() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::pictures::Register("gift_base", GiftBase);
  engine::pictures::Register("gift_lid", GiftLid);
  engine::pictures::Register("hint_letter", HintLetter);
  engine::pictures::Register("hint_tile", HintTile);
  engine::pictures::Register("hint_shuffle", HintShuffle);
}

// Matching is exact and case-sensitive. None of the names returned here is registered by
// RegisterThemePictures.
std::string PieceListPicture(const std::string& pieceName) {
  if (pieceName == "CloudImage") return "cloud";
  if (pieceName == "LeafImage") return "leaf";
  if (pieceName == "StarImage") return "star";
  if (pieceName == "BubbleImage" || pieceName == "BubbleSpawner") return "bubble";
  if (pieceName == "SnowFlake") return "snowflake";
  if (pieceName == "RainDropFast" || pieceName == "RainDropSlow") return "drop";
  return {};
}

}  // namespace Tavolin::Tilefind
