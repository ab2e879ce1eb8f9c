/*
 * Paints the games' icons from code and registers each under a name. A drawer works in a unit
 * square with x to the right and y downwards, and later calls paint over earlier ones, so the
 * order of statements is the order of layers. Shapes given to Fill are signed distances, negative
 * inside: Union joins two, Intersect keeps their overlap, and Subtract cuts the second out of the
 * first. Taking the absolute distance and subtracting a half-width turns an outline into a band.
 */
#include "games/common/game_pictures.h"

#include <cmath>
#include <vector>

#include "engine/ui/picture_library.h"
#include "engine/ui/picture_library_painter.h"

namespace GameAssets {
namespace {
using namespace engine;
using namespace engine::paint;

constexpr float kPi = 3.14159265358979f;

const Color kWhite = Color::White();

Color Hex(unsigned rgb, float a = 1) { return Color::Hex(rgb, a); }

// Vertices of a regular star: `points` tips at radius `outer`, valleys at `inner`, first tip up.
std::vector<Vec2> StarPoints(Vec2 c, int points, float outer, float inner) {
  // Tips and valleys alternate, so the list holds twice `points` entries. With 5 points the step
  // is 36 degrees: vertex 0 is a tip at -90 degrees, which is up because y grows downwards, and
  // vertex 1 is a valley at -54 degrees.
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float ang = -kPi / 2 + i * kPi / points;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back({c.x + r * std::cos(ang), c.y + r * std::sin(ang)});
  }
  return v;
}

void Coin(Painter& p) {
  // A round coin with a square hole, as old Chinese coins have.
  Vec2 c{0.5f, 0.5f};
  RectF hole{0.4f, 0.4f, 0.2f, 0.2f};
  // The hole is cut from each layer rather than painted over, so it stays transparent. The discs'
  // radii of 0.45 and 0.39 leave a dark rim 0.06 wide.
  p.Fill([=](Vec2 q) { return Subtract(Circle(q, c, 0.45f), RoundBox(q, hole, 0.01f)); }, Hex(0xB8860B));
  p.Fill([=](Vec2 q) { return Subtract(Circle(q, c, 0.39f), RoundBox(q, hole, 0.01f)); }, Hex(0xF2C230));
  // A square of side 0.3 minus the hole of side 0.2 leaves a border 0.05 wide.
  p.Fill([=](Vec2 q) { return Subtract(RoundBox(q, {0.35f, 0.35f, 0.3f, 0.3f}, 0.02f), RoundBox(q, hole, 0.01f)); },
         Hex(0xD4A017));
  p.DrawCircle({0.34f, 0.3f}, 0.05f, Hex(0xFFF1B0, 0.8f));
}

void Lock(Painter& p) {
  Vec2 c{0.5f, 0.44f};
  // The shackle is a ring from radius 0.135 to 0.245, and q.y - c.y is negative above the centre,
  // so Intersect keeps the upper half.
  p.Fill([=](Vec2 q) { return Intersect(std::fabs(Circle(q, c, 0.19f)) - 0.055f, q.y - c.y); }, Hex(0x8E99A4),
         {0.2f, 0.15f, 0.6f, 0.32f});
  // The legs go on from the ring's middle radius, at x = 0.5 - 0.19 and 0.5 + 0.19. The body comes
  // later and hides their lower ends.
  p.DrawLine({0.31f, 0.44f}, {0.31f, 0.5f}, 0.055f, Hex(0x8E99A4));
  p.DrawLine({0.69f, 0.44f}, {0.69f, 0.5f}, 0.055f, Hex(0x8E99A4));
  p.DrawBox({0.2f, 0.46f, 0.6f, 0.46f}, 0.07f, Hex(0xE0A526));
  p.DrawCircle({0.5f, 0.63f}, 0.06f, Hex(0x5A3E10));
  p.DrawPolygon({{0.47f, 0.64f}, {0.53f, 0.64f}, {0.55f, 0.8f}, {0.45f, 0.8f}}, Hex(0x5A3E10));
}

void Arrow(Painter& p) {
  // Pointing right, with fletching at the tail.
  Color shaft = Hex(0x8B5A2B), head = Hex(0xC0392B);
  p.DrawLine({0.14f, 0.5f}, {0.7f, 0.5f}, 0.035f, shaft);
  p.DrawPolygon({{0.64f, 0.32f}, {0.94f, 0.5f}, {0.64f, 0.68f}}, head);
  p.DrawPolygon({{0.06f, 0.34f}, {0.2f, 0.34f}, {0.3f, 0.48f}, {0.16f, 0.48f}}, head);
  p.DrawPolygon({{0.06f, 0.66f}, {0.2f, 0.66f}, {0.3f, 0.52f}, {0.16f, 0.52f}}, head);
}

void Gift(Painter& p) {
  Color box = Hex(0xE74C3C), lid = Hex(0xC0392B), ribbon = Hex(0xF4D03F);
  p.DrawBox({0.16f, 0.46f, 0.68f, 0.46f}, 0.03f, box);
  p.DrawBox({0.1f, 0.32f, 0.8f, 0.16f}, 0.03f, lid);
  // Runs from the lid's top at 0.32 to the box's bottom at 0.92, so it must follow both.
  p.DrawBox({0.44f, 0.32f, 0.12f, 0.6f}, 0, ribbon);
  // Each bow loop is a hollow ellipse. The two outlines touch at x = 0.5, where the knot painted
  // last covers the join.
  p.Fill([](Vec2 q) { return std::fabs(Ellipse(q, {0.37f, 0.23f}, {0.13f, 0.08f})) - 0.03f; }, ribbon,
         {0.2f, 0.1f, 0.35f, 0.25f});
  p.Fill([](Vec2 q) { return std::fabs(Ellipse(q, {0.63f, 0.23f}, {0.13f, 0.08f})) - 0.03f; }, ribbon,
         {0.45f, 0.1f, 0.35f, 0.25f});
  p.DrawCircle({0.5f, 0.3f}, 0.05f, Hex(0xD4AC0D));
}

void Leaf(Painter& p) {
  // The lens between two circles, tilted by placing the circles on a diagonal.
  Vec2 a{0.28f, 0.28f}, b{0.72f, 0.72f};
  // The circles overlap because their centres are about 0.62 apart, less than the radii's sum of
  // 1. The lens has its tips near (0.22, 0.78) and (0.78, 0.22), which is where the midrib below
  // runs.
  p.Fill([=](Vec2 q) { return Intersect(Circle(q, a, 0.5f), Circle(q, b, 0.5f)); }, Hex(0x43A047));
  p.DrawLine({0.2f, 0.8f}, {0.78f, 0.22f}, 0.018f, Hex(0x2E7D32));
  p.DrawLine({0.12f, 0.88f}, {0.24f, 0.76f}, 0.025f, Hex(0x6D4C41));
  // `t` is a place along the midrib: 0.5 gives (0.49, 0.51). One vein leaves each side from there.
  for (float t : {0.35f, 0.5f, 0.65f}) {
    Vec2 m{0.2f + 0.58f * t, 0.8f - 0.58f * t};
    p.DrawLine(m, {m.x - 0.1f, m.y - 0.12f}, 0.012f, Hex(0x2E7D32));
    p.DrawLine(m, {m.x + 0.12f, m.y + 0.1f}, 0.012f, Hex(0x2E7D32));
  }
}

// One joined distance lets the outline follow the outer edge without crossing the puffs. The outer
// circles and the box all end at y = 0.73, which makes the flat base.
float CloudShape(Vec2 q) {
  float d = Circle(q, {0.34f, 0.56f}, 0.17f);
  d = Union(d, Circle(q, {0.54f, 0.45f}, 0.22f));
  d = Union(d, Circle(q, {0.73f, 0.58f}, 0.15f));
  return Union(d, RoundBox(q, {0.14f, 0.55f, 0.74f, 0.18f}, 0.09f));
}

void Cloud(Painter& p) { p.FillOutlined(CloudShape, Hex(0xF7FAFD), Hex(0x9DB4CC), 0.025f, {0.1f, 0.2f, 0.8f, 0.56f}); }

void Star(Painter& p) {
  // The centre lies below the middle because the top tip reaches up 0.46 while the lowest tips
  // reach down only about 0.37.
  auto pts = StarPoints({0.5f, 0.53f}, 5, 0.46f, 0.19f);
  p.FillOutlined([pts](Vec2 q) { return Polygon(q, pts); }, Hex(0xFFCA28), Hex(0xE69500), 0.02f);
}

void Bubble(Painter& p) {
  Vec2 c{0.5f, 0.5f};
  p.DrawCircle(c, 0.44f, Hex(0xAEDFF7, 0.35f));
  p.DrawRing(c, 0.43f, 0.025f, Hex(0x5DADE2, 0.85f));
  p.Fill([](Vec2 q) { return Ellipse(q, {0.34f, 0.3f}, {0.1f, 0.06f}); }, Hex(0xFFFFFF, 0.85f), {0.2f, 0.2f, 0.3f, 0.2f});
}

void Snowflake(Painter& p) {
  Color ice = Hex(0x4FA3D9);
  Vec2 c{0.5f, 0.5f};
  for (int i = 0; i < 6; ++i) {
    float ang = i * kPi / 3 - kPi / 2;
    Vec2 dir{std::cos(ang), std::sin(ang)};
    p.DrawLine(c, c + dir * 0.42f, 0.03f, ice);
    for (float t : {0.2f, 0.31f}) {
      Vec2 base = c + dir * t;
      // Twigs at 0.2 along the arm are 0.11 long and those at 0.31 are 0.08, so the arm narrows
      // outwards.
      float len = t < 0.25f ? 0.11f : 0.08f;
      for (float side : {-1.f, 1.f}) {
        float b = ang + side * kPi / 4;
        p.DrawLine(base, base + Vec2{std::cos(b), std::sin(b)} * len, 0.022f, ice);
      }
    }
  }
  p.DrawCircle(c, 0.06f, ice);
}

float DropShape(Vec2 q) {
  // At y = 0.5 the circle is about 0.242 wide on each side of the centre and the triangle 0.235,
  // so the triangle's lower corners stay hidden inside.
  return Union(Circle(q, {0.5f, 0.62f}, 0.27f), Polygon(q, {{0.5f, 0.06f}, {0.735f, 0.5f}, {0.265f, 0.5f}}));
}

void Drop(Painter& p) {
  p.Fill(DropShape, Hex(0x3498DB));
  p.Fill([](Vec2 q) { return Ellipse(q, {0.41f, 0.6f}, {0.05f, 0.1f}); }, Hex(0xD6EAF8, 0.9f), {0.3f, 0.45f, 0.2f, 0.3f});
}

void Sun(Painter& p) {
  Vec2 c{0.5f, 0.5f};
  Color ray = Hex(0xFFA000);
  for (int i = 0; i < 12; ++i) {
    float ang = i * kPi / 6;
    Vec2 dir{std::cos(ang), std::sin(ang)};
    // Rays start at 0.3 and the disc ends at 0.24, which leaves a gap between them.
    p.DrawLine(c + dir * 0.3f, c + dir * 0.44f, 0.03f, ray);
  }
  p.DrawCircle(c, 0.24f, Hex(0xFFC107));
  p.DrawCircle({0.43f, 0.43f}, 0.07f, Hex(0xFFE082, 0.8f));
}

void Moon(Painter& p) {
  // The cutting circle is shifted right and up, so the crescent is thickest at the lower left.
  p.Fill([](Vec2 q) { return Subtract(Circle(q, {0.46f, 0.52f}, 0.38f), Circle(q, {0.66f, 0.4f}, 0.32f)); },
         Hex(0xF4D03F));
}

void Mountain(Painter& p) {
  p.DrawPolygon({{0.02f, 0.9f}, {0.36f, 0.3f}, {0.62f, 0.9f}}, Hex(0x7F8C8D));
  // Painted second so that it overlaps the paler peak.
  p.DrawPolygon({{0.26f, 0.9f}, {0.64f, 0.12f}, {0.98f, 0.9f}}, Hex(0x566573));
  p.DrawPolygon({{0.64f, 0.12f}, {0.745f, 0.335f}, {0.68f, 0.3f}, {0.62f, 0.36f}, {0.56f, 0.3f}, {0.535f, 0.335f}},
                kWhite);
  // This cap can follow the front peak because it ends at x = 0.42, while the front slope at that
  // height is near 0.5.
  p.DrawPolygon({{0.36f, 0.3f}, {0.42f, 0.41f}, {0.36f, 0.38f}, {0.31f, 0.4f}}, Hex(0xF2F3F4));
}

void Tree(Painter& p) {
  p.DrawBox({0.44f, 0.55f, 0.12f, 0.38f}, 0.02f, Hex(0x795548));
  Color leaves = Hex(0x388E3C);
  p.Fill([](Vec2 q) {
    float d = Circle(q, {0.5f, 0.3f}, 0.22f);
    d = Union(d, Circle(q, {0.32f, 0.48f}, 0.18f));
    return Union(d, Circle(q, {0.68f, 0.48f}, 0.18f));
  }, leaves, {0.1f, 0.05f, 0.8f, 0.65f});
  p.DrawCircle({0.44f, 0.24f}, 0.06f, Hex(0x66BB6A, 0.8f));
}

void Fish(Painter& p) {
  Color body = Hex(0xFF8A3D);
  // The tail comes before the body, whose right end at x = 0.78 covers the join.
  p.DrawPolygon({{0.66f, 0.5f}, {0.94f, 0.26f}, {0.88f, 0.5f}, {0.94f, 0.74f}}, Hex(0xE8702A));
  p.Fill([](Vec2 q) { return Ellipse(q, {0.44f, 0.5f}, {0.34f, 0.2f}); }, body, {0.08f, 0.28f, 0.72f, 0.44f});
  p.DrawPolygon({{0.38f, 0.32f}, {0.5f, 0.2f}, {0.58f, 0.34f}}, Hex(0xE8702A));
  p.DrawCircle({0.26f, 0.45f}, 0.045f, kWhite);
  p.DrawCircle({0.25f, 0.45f}, 0.022f, Hex(0x212121));
  // The rectangle spans x from 0.38 to 0.46, so only the right-hand arc of this thin ring is left,
  // as the gill.
  p.Fill([](Vec2 q) { return std::fabs(Circle(q, {0.28f, 0.5f}, 0.16f)) - 0.01f; }, Hex(0xE8702A),
         {0.38f, 0.34f, 0.08f, 0.32f});
}

void Flower(Painter& p) {
  Vec2 c{0.5f, 0.5f};
  for (int i = 0; i < 5; ++i) {
    float ang = -kPi / 2 + i * 2 * kPi / 5;
    // Petals reach inwards to 0.07 from the centre, so the middle disc of radius 0.13 closes the
    // gap between them.
    p.DrawCircle(c + Vec2{std::cos(ang), std::sin(ang)} * 0.24f, 0.17f, Hex(0xF06292));
  }
  p.DrawCircle(c, 0.13f, Hex(0xFFD54F));
  p.DrawCircle({0.47f, 0.47f}, 0.04f, Hex(0xFFF59D));
}

void Fire(Painter& p) {
  // Builds the distance function for one flame: a round base joined to a triangle up to `tip`. The
  // inner lambda copies the parameters, because they are gone once `flame` returns. The triangle's
  // corners lie just inside the circle, so no edge sticks out.
  auto flame = [](Vec2 base, float r, float tip) {
    return [=](Vec2 q) {
      return Union(Circle(q, base, r), Polygon(q, {{base.x - r * 0.96f, base.y - r * 0.25f},
                                                   {base.x, tip},
                                                   {base.x + r * 0.96f, base.y - r * 0.25f}}));
    };
  };
  // Largest first: each smaller flame sits lower and leaves a border of the one before.
  p.Fill(flame({0.5f, 0.64f}, 0.28f, 0.04f), Hex(0xE53935));
  p.Fill(flame({0.5f, 0.7f}, 0.19f, 0.26f), Hex(0xFB8C00));
  p.Fill(flame({0.5f, 0.76f}, 0.1f, 0.48f), Hex(0xFFEB3B));
}

void Wave(Painter& p) {
  auto band = [](float y0, float phase) {
    // The band reaches 0.055 above and below a sine curve with one and a half periods across the
    // picture. At x = 0 with y0 = 0.3 and phase 0 it covers y from 0.245 to 0.355.
    return [=](Vec2 q) { return std::fabs(q.y - (y0 + 0.07f * std::sin(q.x * 2 * kPi * 1.5f + phase))) - 0.055f; };
  };
  p.Fill(band(0.3f, 0), Hex(0x85C1E9));
  p.Fill(band(0.52f, 1.2f), Hex(0x3498DB));
  p.Fill(band(0.74f, 2.4f), Hex(0x1F618D));
}

float HeartShape(Vec2 q) {
  float d = Union(Circle(q, {0.32f, 0.36f}, 0.2f), Circle(q, {0.68f, 0.36f}, 0.2f));
  // The side corners lie on the lobes' edges: at y = 0.44 the left circle reaches 0.32 - sqrt(0.2²
  // - 0.08²), about 0.137. Moving a lobe means working these corners out again.
  return Union(d, Polygon(q, {{0.137f, 0.44f}, {0.5f, 0.88f}, {0.863f, 0.44f}, {0.5f, 0.36f}}));
}

void Heart(Painter& p) {
  p.Fill(HeartShape, Hex(0xE53950));
  p.Fill([](Vec2 q) { return Ellipse(q, {0.3f, 0.32f}, {0.07f, 0.05f}); }, Hex(0xFFFFFF, 0.6f), {0.2f, 0.25f, 0.2f, 0.15f});
}

void House(Painter& p) {
  p.DrawBox({0.18f, 0.46f, 0.64f, 0.46f}, 0.01f, Hex(0xF5CBA7));
  // The roof's lower edge at 0.5 overlaps the walls, which start at 0.46, and hides their top.
  p.DrawPolygon({{0.06f, 0.5f}, {0.5f, 0.1f}, {0.94f, 0.5f}}, Hex(0xC0392B));
  p.DrawBox({0.43f, 0.64f, 0.14f, 0.28f}, 0.02f, Hex(0x8E5B3A));
  p.DrawBox({0.24f, 0.56f, 0.13f, 0.13f}, 0.01f, Hex(0x5DADE2));
  p.DrawBox({0.63f, 0.56f, 0.13f, 0.13f}, 0.01f, Hex(0x5DADE2));
}

void Boat(Painter& p) {
  p.DrawLine({0.5f, 0.12f}, {0.5f, 0.7f}, 0.018f, Hex(0x6D4C41));
  // The sails stop at x = 0.53 and 0.47, which keeps the mast between them in view.
  p.FillOutlined([](Vec2 q) { return Polygon(q, {{0.53f, 0.14f}, {0.84f, 0.64f}, {0.53f, 0.64f}}); }, Hex(0xFDFEFE),
                 Hex(0x7F8C8D), 0.015f, {0.5f, 0.1f, 0.4f, 0.6f});
  p.DrawPolygon({{0.47f, 0.24f}, {0.47f, 0.64f}, {0.22f, 0.64f}}, Hex(0xF5B041));
  p.DrawPolygon({{0.08f, 0.7f}, {0.92f, 0.7f}, {0.76f, 0.88f}, {0.24f, 0.88f}}, Hex(0x8B5A2B));
  p.DrawBox({0.08f, 0.69f, 0.84f, 0.04f}, 0.01f, Hex(0x5D3A1A));
}

// A round hand mirror broken in two and mended: two panes of glass in slightly different blues
// meet along a jagged crack sealed in gold, inside one whole gold frame, with sparkles.
void MirrorMended(Painter& p) {
  const Vec2 c{0.5f, 0.42f};
  p.DrawBox({0.445f, 0.7f, 0.11f, 0.25f}, 0.04f, Hex(0xA0661C));  // handle
  p.DrawCircle(c, 0.37f, Hex(0xD4A017));                           // frame
  p.DrawRing(c, 0.345f, 0.008f, Hex(0xF7DC6F));
  // The crack runs from y = 0.08 to 0.76, past the glass at 0.11 and 0.73, so it divides the pane
  // from edge to edge.
  const std::vector<Vec2> crack = {{0.53f, 0.08f}, {0.46f, 0.22f}, {0.56f, 0.34f}, {0.44f, 0.47f},
                                   {0.55f, 0.6f},  {0.49f, 0.76f}};
  // Adding two points on the left border closes the crack into an area; intersected with the glass
  // circle it gives the left pane, painted over the full disc.
  std::vector<Vec2> left = crack;
  left.push_back({0.0f, 0.76f});
  left.push_back({0.0f, 0.08f});
  p.DrawCircle(c, 0.31f, Hex(0x9DD3EA));  // the right pane
  p.Fill([&](Vec2 q) { return Intersect(Circle(q, c, 0.31f), Polygon(q, left)); }, Hex(0xCDEBF7),
         {0.1f, 0.05f, 0.5f, 0.75f});  // the left pane
  p.Fill([&](Vec2 q) { return Ellipse(q, {0.36f, 0.3f}, {0.07f, 0.11f}); }, Hex(0xFFFFFF, 0.55f),
         {0.25f, 0.15f, 0.2f, 0.3f});
  for (size_t i = 0; i + 1 < crack.size(); ++i) {
    // Six points make five segments; the first and last are skipped and replaced below by shorter
    // pieces that stop inside the glass.
    if (i == 0 || i + 2 == crack.size()) continue;  // the seam runs on the glass, not over the frame
    p.DrawLine(crack[i], crack[i + 1], 0.016f, Hex(0xC9961A));
  }
  p.DrawLine({0.46f, 0.22f}, {0.5f, 0.13f}, 0.016f, Hex(0xC9961A));
  p.DrawLine({0.55f, 0.6f}, {0.515f, 0.7f}, 0.016f, Hex(0xC9961A));
  p.DrawPolygon(StarPoints({0.86f, 0.14f}, 4, 0.08f, 0.025f), Hex(0xF4D03F));
  p.DrawPolygon(StarPoints({0.13f, 0.72f}, 4, 0.06f, 0.02f), Hex(0xF4D03F));
}

}  // namespace

void RegisterPictures() {
  using Drawer = engine::pictures::Drawer;
  // A new picture needs a row here as well as its drawer; the name is what scenes and content
  // refer to.
  static const std::pair<const char*, Drawer> icons[] = {
      {"coin", Coin},         {"lock", Lock},     {"arrow", Arrow},       {"gift", Gift},     {"leaf", Leaf},
      {"cloud", Cloud},       {"star", Star},     {"bubble", Bubble},     {"snowflake", Snowflake},
      {"drop", Drop},         {"sun", Sun},       {"moon", Moon},         {"mountain", Mountain},
      {"tree", Tree},         {"fish", Fish},     {"flower", Flower},     {"fire", Fire},
      {"wave", Wave},         {"heart", Heart},   {"house", House},       {"boat", Boat},
      {"mirror_mended", MirrorMended},
  };
  for (const auto& [name, draw] : icons) engine::pictures::Register(name, draw);
}

}  // namespace GameAssets
