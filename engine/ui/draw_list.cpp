#include "engine/ui/draw_list.h"

#include "engine/ui/accessibility.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/colour_spans.h"
#include "engine/ui/depth_order.h"
#include "engine/ui/draw_list_text.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint64_t kKeepUnusedLayoutFrames = 120;
// How far a label's lines laid out at one scale are drawn scaled while its scale animates.
constexpr float kLeastLayoutScale = 0.5f, kMostLayoutScale = 1.5f;

// Corner points of a rectangle, counter-clockwise from the lower left, with rounded corners
// when `radius` > 0 (`segments` points per corner).
void RectPolygon(const RectF& r, float radius, int segments, std::vector<Vec2>& out) {
  out.clear();
  radius = std::min({radius, r.width / 2, r.height / 2});
  if (radius <= 0 || segments < 1) {
    out.insert(out.end(), {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}});
    return;
  }
  const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                           {r.xMax() - radius, r.y + radius},
                           {r.xMax() - radius, r.yMax() - radius},
                           {r.x + radius, r.yMax() - radius}};
  for (int corner = 0; corner < 4; ++corner) {
    float a0 = kPi + corner * kPi / 2;  // lower left starts pointing left-down
    for (int i = 0; i <= segments; ++i) {
      float a = a0 + (kPi / 2) * i / segments;
      out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
    }
  }
}

// Keeps the part of a convex polygon where dot(p, normal) <= limit.
void ClipPolygon(std::vector<Vec2>& poly, Vec2 normal, float limit) {
  std::vector<Vec2> out;
  auto side = [&](Vec2 p) { return p.x * normal.x + p.y * normal.y - limit; };
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float da = side(a), db = side(b);
    if (da <= 0) out.push_back(a);
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  poly = std::move(out);
}

// Nearest crossing of a ray from `c` in direction `dir` with the polygon's edges.
Vec2 RayHit(const std::vector<Vec2>& poly, Vec2 c, Vec2 dir) {
  float best = 1e30f;
  for (size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i] - c, e = poly[(i + 1) % poly.size()] - poly[i];
    float den = dir.x * e.y - dir.y * e.x;
    if (std::fabs(den) < 1e-9f) continue;
    float t = (a.x * e.y - a.y * e.x) / den;
    float u = (a.x * dir.y - a.y * dir.x) / den;
    if (t >= 0 && u >= -1e-5f && u <= 1 + 1e-5f) best = std::min(best, t);
  }
  return best < 1e30f ? c + dir * best : c;
}

// Boundary points of a radial fill: from `start` degrees sweeping `sweep` degrees (clockwise
// when asked), the polygon's own corners in between.
std::vector<Vec2> RadialBoundary(const std::vector<Vec2>& poly, Vec2 c, float start, float sweep, bool clockwise) {
  auto dirOf = [](float deg) { return Vec2{std::cos(deg * kPi / 180), std::sin(deg * kPi / 180)}; };
  auto progress = [&](Vec2 p) {
    float ang = std::atan2(p.y - c.y, p.x - c.x) * 180 / kPi;
    float d = clockwise ? start - ang : ang - start;
    d = std::fmod(d, 360.f);
    return d < 0 ? d + 360 : d;
  };
  std::vector<std::pair<float, Vec2>> inside;
  for (Vec2 p : poly)
    if (float d = progress(p); d > 0 && d < sweep) inside.emplace_back(d, p);
  std::sort(inside.begin(), inside.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Vec2> out;
  out.push_back(RayHit(poly, c, dirOf(start)));
  for (auto& [d, p] : inside) out.push_back(p);
  out.push_back(RayHit(poly, c, dirOf(clockwise ? start - sweep : start + sweep)));
  return out;
}

Affine2D ScreenTransform(const Affine2D& localToWorld, float canvasScale) {
  return Affine2D{canvasScale, 0, 0, canvasScale, 0, 0} * localToWorld;
}

}  // namespace

struct DrawListBuilder::Walk {
  float canvasScale = 1;
  float alpha = 1;
  bool interactable = true;  // as GroupFader::InteractableOf: what the faders on the way down allow
  bool clipped = false;
  RectF clip;
  RectF screen;  // graphics wholly outside it (or outside the clip) are not drawn
  std::unordered_map<const Graphic*, Color>* tints = nullptr;
  const SceneObject* focused = nullptr;  // gets the focus ring
  // The visited parent's rectangle and transform, carried down so that each object's are
  // worked out once (from scratch they cost a walk up the tree every time).
  bool haveParent = false;
  RectF parentRect;
  Affine2D parentWorld;
};

void DrawListBuilder::Build(const Runtime& runtime, DrawList& out) {
  out.Clear();
  memo_.Clear();
  ++frame_;
  const AccessibilityOptions access = AccessibilityOf(runtime);
  textScale_ = access.largeText ? kLargeTextScale : 1.f;
  std::unordered_map<const Graphic*, Color> tints;
  Walk walk;
  walk.canvasScale = runtime.screen().CanvasScale();
  walk.screen = {0, 0, static_cast<float>(runtime.screen().width), static_cast<float>(runtime.screen().height)};
  walk.tints = &tints;
  if (runtime.hasUiEvents() && runtime.uiEvents().focusVisible())
    if (const Component* selected = runtime.uiEvents().selected(); selected && selected->IsLive())
      walk.focused = &selected->object();
  // The order hit tests walk backwards (canvas.h).
  for (const SceneObject* canvas : CanvasesInDrawOrder(runtime)) {
    walk.interactable = !canvas->parent() || GroupFader::InteractableOf(*canvas->parent());
    VisitObject(*canvas, walk, out);
  }
  if (access.highContrast) ApplyHighContrast(out);
  std::erase_if(layouts_, [this](auto& entry) { return entry.second.lastUsed + kKeepUnusedLayoutFrames < frame_; });
  std::erase_if(imageShapes_, [this](auto& entry) { return entry.second.lastUsed + kKeepUnusedLayoutFrames < frame_; });
}

DrawListBuilder::Kind DrawListBuilder::KindOf(const Component& c) {
  // Worked out once per component type: the walk asks for every component of every object
  // each frame, and a dynamic cast costs far more than this lookup.
  auto [it, fresh] = kinds_.try_emplace(&typeid(c), Kind::Other);
  if (!fresh) return it->second;
  Kind& k = it->second;
  if (dynamic_cast<const GroupFader*>(&c)) k = Kind::Fader;
  else if (dynamic_cast<const Button*>(&c)) k = Kind::Button;
  else if (dynamic_cast<const ClipRect*>(&c)) k = Kind::Clip;
  else if (dynamic_cast<const Material*>(&c)) k = Kind::Material;
  else if (dynamic_cast<const Image*>(&c)) k = Kind::Image;
  else if (dynamic_cast<const Label*>(&c)) k = Kind::Label;
  else if (dynamic_cast<const MeshGraphic*>(&c)) k = Kind::Mesh;
  else if (dynamic_cast<const Graphic*>(&c)) k = Kind::Graphic;
  return k;
}

void DrawListBuilder::VisitObject(const SceneObject& o, Walk& parentWalk, DrawList& out) {
  if (!o.activeSelf() || o.IsDestroying()) return;
  Walk walk = parentWalk;
  const ClipRect* clipRect = nullptr;
  const Material* material = nullptr;  // the object's first, switched on or not
  const Image* firstImage = nullptr;
  const GroupFader* firstFader = nullptr;  // the one InteractableOf asks, switched on or not
  bool hasGraphic = false;
  // Each component's kind, looked up once for the three loops below.
  constexpr size_t kKindsKept = 16;
  Kind kinds[kKindsKept];
  const auto& components = o.components();
  for (size_t i = 0; i < components.size() && i < kKindsKept; ++i) kinds[i] = KindOf(*components[i]);
  auto kindAt = [&](size_t i) { return i < kKindsKept ? kinds[i] : KindOf(*components[i]); };
  for (size_t i = 0; i < components.size(); ++i) {
    const auto& c = components[i];
    const Kind kind = kindAt(i);
    if (kind == Kind::Material && !material) material = static_cast<const Material*>(c.get());
    if (kind == Kind::Image && !firstImage) firstImage = static_cast<const Image*>(c.get());
    if (kind == Kind::Fader && !firstFader && !c->IsDestroying()) firstFader = static_cast<const GroupFader*>(c.get());
  }
  if (firstFader && firstFader->enabled()) {
    if (!firstFader->interactable) walk.interactable = false;
    else if (firstFader->ignoreParentGroups) walk.interactable = true;
  }
  for (size_t i = 0; i < components.size(); ++i) {
    const auto& c = components[i];
    if (!c->enabled()) continue;
    switch (kindAt(i)) {
      case Kind::Fader: {
        auto* f = static_cast<const GroupFader*>(c.get());
        walk.alpha = f->ignoreParentGroups ? f->alpha : walk.alpha * f->alpha;
        break;
      }
      case Kind::Button: {
        auto* b = static_cast<const Button*>(c.get());
        const Graphic* target = b->targetGraphic.get();
        if (!target) target = firstImage;
        if (target) (*walk.tints)[target] = b->TintUnderFaders(walk.interactable);
        break;
      }
      case Kind::Clip: clipRect = static_cast<const ClipRect*>(c.get()); break;
      case Kind::Image:
      case Kind::Label:
      case Kind::Mesh:
      case Kind::Graphic: hasGraphic = true; break;
      default: break;
    }
  }
  const UiRect& ui = o.rect();
  RectF local;
  Affine2D world;
  if (parentWalk.haveParent) {
    local = ui.RectLocalIn(parentWalk.parentRect);
    world = parentWalk.parentWorld * ui.LocalTransformIn(parentWalk.parentRect);
  } else {
    local = ui.rectLocal();
    world = ui.LocalToWorld();
  }
  auto screenRect = [&] {
    const RectF w = UiRect::Bounds(local, world);
    const float s = walk.canvasScale;
    return RectF{w.x * s, w.y * s, w.width * s, w.height * s};
  };
  if (hasGraphic && walk.alpha > 0) {
    // Off-screen graphics (screens waiting beside the view, scrolled-away rows) cost nothing.
    const RectF bounds = screenRect();
    const RectF visible = walk.clipped ? walk.clip.Intersect(walk.screen) : walk.screen;
    if (bounds.Intersect(visible).width <= 0 || bounds.Intersect(visible).height <= 0) hasGraphic = false;
  }
  if (hasGraphic && walk.alpha > 0) {
    const Affine2D toScreen = ScreenTransform(world, walk.canvasScale);
    const float pixelScale = toScreen.ScaleY();
    for (size_t i = 0; i < components.size(); ++i) {
      const auto& c = components[i];
      const Kind kind = kindAt(i);
      if (kind != Kind::Image && kind != Kind::Label && kind != Kind::Mesh && kind != Kind::Graphic) continue;
      if (!c->enabled()) continue;
      auto* g = static_cast<const Graphic*>(c.get());
      Color color = g->color;
      if (!walk.tints->empty())
        if (auto it = walk.tints->find(g); it != walk.tints->end()) color = color * it->second;
      if (material && material->enabled()) color = color * material->color;
      color.a *= walk.alpha;
      if (color.a <= 0) continue;
      if (kind == Kind::Image)
        AddImage(*static_cast<const Image*>(g), local, toScreen, color, pixelScale, walk, out);
      else if (kind == Kind::Label)
        AddLabel(*static_cast<const Label*>(g), local, toScreen, color, pixelScale, walk, out);
      else if (kind == Kind::Mesh)
        AddMesh(*static_cast<const MeshGraphic*>(g), toScreen, color, walk, out);
    }
  }
  if (clipRect) {
    RectF r = screenRect();
    walk.clip = walk.clipped ? walk.clip.Intersect(r) : r;
    walk.clipped = true;
  }
  // Children of the scene's root are roots themselves, placed in the canvas.
  walk.haveParent = o.parent() != nullptr;
  walk.parentRect = local;
  walk.parentWorld = world;
  ForEachChildInDrawOrder(o, [&](const SceneObject& child) { VisitObject(child, walk, out); });
  if (&o == walk.focused && walk.alpha > 0) AddFocusRing(o, parentWalk, out);
}

// A ring just outside the control, over what it draws: four bars, thick enough to see at any
// screen size, in a blue that stands out on the games' paper and red alike.
void DrawListBuilder::AddFocusRing(const SceneObject& o, const Walk& walk, DrawList& out) {
  const RectF r = o.rect().ScreenRect();
  const float t = std::max(3.f, walk.screen.height * 0.004f);
  const float gap = t;
  const RectF outer{r.x - gap - t, r.y - gap - t, r.width + 2 * (gap + t), r.height + 2 * (gap + t)};
  const Color colour{0.09f, 0.42f, 0.95f, 1};
  const RectF bars[4] = {{outer.x, outer.yMax() - t, outer.width, t},
                         {outer.x, outer.y, outer.width, t},
                         {outer.x, outer.y + t, t, outer.height - 2 * t},
                         {outer.xMax() - t, outer.y + t, t, outer.height - 2 * t}};
  DrawCommand cmd;
  cmd.object = &o;
  cmd.isFocusRing = true;
  cmd.clipped = walk.clipped;
  cmd.clip = walk.clip;
  cmd.firstIndex = static_cast<int>(out.indices.size());
  for (const RectF& b : bars) {
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.push_back({{b.x, b.yMax()}, colour, {0, 0}});
    out.vertices.push_back({{b.xMax(), b.yMax()}, colour, {1, 0}});
    out.vertices.push_back({{b.xMax(), b.y}, colour, {1, 1}});
    out.vertices.push_back({{b.x, b.y}, colour, {0, 1}});
    for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
  }
  cmd.indexCount = static_cast<int>(out.indices.size()) - cmd.firstIndex;
  out.commands.push_back(std::move(cmd));
}

namespace {
// Appends transformed vertices and a command for them; `uvRect` maps local points to uv.
DrawCommand& Emit(DrawList& out, const SceneObject& o, std::span<const Vec2> points, std::span<const int> tris,
                  const Affine2D& toScreen, Color color, const RectF& uvRect) {
  const int base = static_cast<int>(out.vertices.size());
  for (Vec2 p : points) {
    Vec2 uv{uvRect.width != 0 ? (p.x - uvRect.x) / uvRect.width : 0,
            uvRect.height != 0 ? 1 - (p.y - uvRect.y) / uvRect.height : 0};
    out.vertices.push_back({toScreen.Apply(p), color, uv});
  }
  DrawCommand cmd;
  cmd.object = &o;
  cmd.firstIndex = static_cast<int>(out.indices.size());
  for (int i : tris) out.indices.push_back(base + i);
  cmd.indexCount = static_cast<int>(tris.size());
  out.commands.push_back(std::move(cmd));
  return out.commands.back();
}

// Triangles (0, i, i + 1): a fan round a centre put first.
void FanIndices(size_t points, std::vector<int>& tris) {
  tris.clear();
  for (size_t i = 1; i + 1 < points; ++i) tris.insert(tris.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
}

// A convex polygon as horizontal bands: cut at the height of every corner, each band is a
// trapezoid of two triangles, and `poly` becomes the bands' corners (on the polygon's edges, so
// the outline is the same). A software rasteriser visits every pixel of each triangle's
// bounding box: a fan's triangles each span nearly the whole shape, bands span it about twice.
void BandPolygon(std::vector<Vec2>& poly, std::vector<Vec2>& bands, std::vector<int>& tris) {
  tris.clear();
  bands.clear();
  const int n = static_cast<int>(poly.size());
  if (n < 3) return;
  auto at = [&](int k) { return poly[static_cast<size_t>(((k % n) + n) % n)]; };
  int top = 0, bottom = 0;
  for (int k = 1; k < n; ++k) {
    if (poly[static_cast<size_t>(k)].y > poly[static_cast<size_t>(top)].y) top = k;
    if (poly[static_cast<size_t>(k)].y < poly[static_cast<size_t>(bottom)].y) bottom = k;
  }
  const float yTop = at(top).y, yBottom = at(bottom).y;
  if (!(yTop > yBottom)) return;
  // The two sides from the top down, each with y never rising: one walking forwards, one
  // backwards, each from the far end of a flat top to the first point at the bottom.
  auto side = [&](int step) {
    std::vector<Vec2> out;
    int k = top;
    for (int guard = 0; guard < n && at(k + step).y == yTop; ++guard) k += step;
    out.push_back(at(k));
    for (int guard = 0; guard < n && at(k).y != yBottom; ++guard) {
      k += step;
      out.push_back(at(k));
    }
    return out;
  };
  const std::vector<Vec2> a = side(1), b = side(-1);
  std::vector<float> levels;
  for (const Vec2& p : a) levels.push_back(p.y);
  for (const Vec2& p : b) levels.push_back(p.y);
  std::sort(levels.begin(), levels.end(), std::greater<float>());
  levels.erase(std::unique(levels.begin(), levels.end(), [](float x, float y) { return x - y < 1e-4f; }), levels.end());
  // x of a side at height y (levels go down, so each side's segment only moves on).
  auto xOn = [](const std::vector<Vec2>& chain, size_t& seg, float y) {
    while (seg + 2 < chain.size() && chain[seg + 1].y > y) ++seg;
    const Vec2 p = chain[seg], q = chain[std::min(seg + 1, chain.size() - 1)];
    if (p.y - q.y <= 0) return y >= p.y ? p.x : q.x;
    const float t = std::clamp((p.y - y) / (p.y - q.y), 0.f, 1.f);
    return p.x + (q.x - p.x) * t;
  };
  size_t segA = 0, segB = 0;
  for (float y : levels) {
    const float xa = xOn(a, segA, y), xb = xOn(b, segB, y);
    bands.push_back({xa, y});
    bands.push_back({xb, y});
  }
  for (int k = 0; k + 1 < static_cast<int>(levels.size()); ++k) {
    const int a0 = 2 * k, b0 = 2 * k + 1, a1 = 2 * k + 2, b1 = 2 * k + 3;
    tris.insert(tris.end(), {a0, b0, b1, a0, b1, a1});
  }
  poly.swap(bands);
}

}  // namespace

void DrawListBuilder::AddImage(const Image& image, const RectF& rectLocal, const Affine2D& toScreen, Color color,
                               float pixelScale, const Walk& walk, DrawList& out) {
  RectF r = rectLocal;
  if (r.width <= 0 || r.height <= 0 || image.fillAmount <= 0) return;
  const Picture* pic = image.picture.get();
  if (pic && image.preserveAspect && pic->width() > 0 && pic->height() > 0) {
    float aspect = static_cast<float>(pic->width()) / pic->height();
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r = {r.x + (r.width - w) / 2, r.y, w, r.height};
    } else {
      float h = r.width / aspect;
      r = {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
  }
  const float amount = Clamp01(image.fillAmount);
  if (image.cornerRadius <= 0 && amount >= 1) {
    // A plain rectangle, the commonest image: nothing to keep.
    static constexpr int kQuad[] = {0, 1, 2, 0, 2, 3};
    const Vec2 corners[] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    DrawCommand& cmd = Emit(out, image.object(), corners, kQuad, toScreen, color, r);
    cmd.picture = image.picture;
    cmd.clipped = walk.clipped;
    cmd.clip = walk.clip;
    return;
  }
  const float radiusPx = image.cornerRadius * pixelScale;
  const int segments = std::clamp(static_cast<int>(radiusPx / 3), 2, 12);
  using M = Image::FillMethod;
  // A plain rounded image filled across or up (a timer bar), upright on the screen: the whole
  // shape cut by a clip rectangle, so its geometry, and its cached copy, stay the same while the
  // fill changes.
  const bool upright = std::fabs(toScreen.b) < 1e-6f && std::fabs(toScreen.c) < 1e-6f;
  const bool cutByClip = !pic && image.cornerRadius > 0 && upright && amount < 1 &&
                         (image.fillMethod == M::Horizontal || image.fillMethod == M::Vertical);
  // The polygon in the image's own space, worked out again only when what shapes it changes.
  const ImageShapeKey key{r, image.cornerRadius, segments, static_cast<int>(image.fillMethod), amount,
                          static_cast<int>(image.fillOrigin), image.fillClockwise, cutByClip};
  ImageShape& shape = imageShapes_[&image];
  shape.lastUsed = frame_;
  if (!shape.built || !(shape.key == key)) {
    shape.key = key;
    shape.built = true;
    BuildImageShape(image, r, segments, amount, cutByClip, shape);
  }
  if (shape.tris.empty()) return;
  DrawCommand& cmd = Emit(out, image.object(), shape.points, shape.tris, toScreen, color, r);
  cmd.picture = image.picture;
  cmd.clipped = walk.clipped;
  cmd.clip = walk.clip;
  if (cutByClip) {
    const RectF& cut = shape.cut;
    const Vec2 a = toScreen.Apply({cut.x, cut.y}), b = toScreen.Apply({cut.xMax(), cut.yMax()});
    const RectF onScreen{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    cmd.clip = walk.clipped ? walk.clip.Intersect(onScreen) : onScreen;
    cmd.clipped = true;
  }
}

void DrawListBuilder::BuildImageShape(const Image& image, const RectF& r, int segments, float amount, bool cutByClip,
                                      ImageShape& shape) {
  std::vector<Vec2>& poly = points_;
  RectPolygon(r, image.cornerRadius, segments, poly);
  std::vector<int>& tris = shape.tris;
  tris.clear();
  shape.points.clear();
  const int origin = static_cast<int>(image.fillOrigin);
  using M = Image::FillMethod;
  if (cutByClip) {
    const bool fromEnd = image.fillOrigin == Image::FillOrigin::Right || image.fillOrigin == Image::FillOrigin::Top;
    RectF cut = r;
    if (image.fillMethod == M::Horizontal) {
      cut.width = amount * r.width;
      if (fromEnd) cut.x = r.xMax() - cut.width;
    } else {
      cut.height = amount * r.height;
      if (fromEnd) cut.y = r.yMax() - cut.height;
    }
    shape.cut = cut;
  } else if (image.fillMethod == M::Radial360 && amount < 1) {
    // Radial origins count Bottom, Right, Top, Left; clockwise as seen on screen.
    const float starts[4] = {-90, 0, 90, 180};
    std::vector<Vec2> boundary = RadialBoundary(poly, r.center(), starts[origin & 3], amount * 360, image.fillClockwise);
    poly.clear();
    poly.push_back(r.center());
    poly.insert(poly.end(), boundary.begin(), boundary.end());
  } else if (image.fillMethod == M::Horizontal && amount < 1) {
    bool fromRight = image.fillOrigin == Image::FillOrigin::Right || image.fillOrigin == Image::FillOrigin::Top;
    if (fromRight)
      ClipPolygon(poly, {-1, 0}, -(r.xMax() - amount * r.width));
    else
      ClipPolygon(poly, {1, 0}, r.x + amount * r.width);
  } else if (image.fillMethod == M::Vertical && amount < 1) {
    bool fromTop = image.fillOrigin == Image::FillOrigin::Top || image.fillOrigin == Image::FillOrigin::Right;
    if (fromTop)
      ClipPolygon(poly, {0, -1}, -(r.yMax() - amount * r.height));
    else
      ClipPolygon(poly, {0, 1}, r.y + amount * r.height);
  }
  if (poly.size() < 3) return;
  // A radial fill is a fan round its centre (past half a turn it is not convex); the rest are
  // convex.
  if (!cutByClip && image.fillMethod == M::Radial360 && amount < 1) FanIndices(poly.size(), tris);
  else BandPolygon(poly, bandScratch_, tris);
  shape.points = poly;
}

const DrawListBuilder::Layout& DrawListBuilder::LayoutFor(const Label& label, const RectF& r, float pixelScale) {
  const LayoutParams params{label.fontSize, label.minFontSize, label.lineSpacing, pixelScale, textScale_, r.size(),
                            label.wrap, label.bestFit, label.richText, label.bold, label.alignment};
  Layout& layout = layouts_[&label];
  layout.lastUsed = frame_;
  // A label whose scale keeps changing (a pulse, a letter flying and shrinking) keeps the lines
  // it has, drawn scaled: laying it out and rendering it at a new pixel size every frame costs
  // far more than it shows. Once its scale holds still for a frame it is laid out at its size.
  const bool scaling = layout.seenFrame + 1 == frame_ && pixelScale != layout.seenScale;
  const bool wasScaling = layout.scaling;
  layout.scaling = scaling;
  layout.seenScale = pixelScale;
  layout.seenFrame = frame_;
  if (layout.fontPixels > 0 && scaling && wasScaling) {
    LayoutParams scaled = params;
    scaled.pixelScale = layout.key.params.pixelScale;
    const float ratio = pixelScale / layout.key.params.pixelScale;
    if (scaled == layout.key.params && layout.key.text == label.text && ratio >= kLeastLayoutScale &&
        ratio <= kMostLayoutScale)
      return layout;
  }
  if (layout.fontPixels > 0 && layout.key.params == params && layout.key.text == label.text) return layout;
  ++layoutsBuilt_;
  layout.key.text = label.text;
  layout.key.params = params;
  layout.lines.clear();
  // A bold label is as wide as its bold face draws it.
  BoldTextMeasurer boldMemo(memo_);
  TextMeasurer& m = label.bold ? static_cast<TextMeasurer&>(boldMemo) : memo_;
  const Vec2 boxPx = r.size() * pixelScale;
  ColourSpans spans;
  if (label.richText) spans = ParseColourSpans(label.text);
  const TextView shown = label.richText ? TextView(spans.plain) : TextView(label.text);
  float px = label.fontSize * pixelScale;
  // Larger text: as large as the box allows in as many lines, up to the scale, never smaller.
  if (textScale_ > 1) px = GrownFontSize(m, shown, px, px * textScale_, label.lineSpacing, boxPx, label.wrap);
  if (label.bestFit)
    px = BestFitFontSize(m, shown, px, label.minFontSize * pixelScale, label.lineSpacing, boxPx, label.wrap);
  layout.fontPixels = std::max(1, static_cast<int>(std::lround(px)));
  const float fontPx = static_cast<float>(layout.fontPixels);
  std::vector<Text> lines = BreakLines(m, shown, fontPx, boxPx.x, label.wrap);
  size_t cursor = 0;  // where the next line starts in the shown text
  const float lineH = m.LineHeight(fontPx) * label.lineSpacing;
  const float blockH = lineH * static_cast<float>(lines.size());
  const int a = static_cast<int>(label.alignment);
  const int column = a % 3, row = a / 3;  // column: left, centre, right; row: upper, middle, lower
  const float rTopPx = r.yMax() * pixelScale, rBottomPx = r.y * pixelScale;
  float top = row == 0 ? rTopPx : row == 1 ? (rTopPx + rBottomPx) / 2 + blockH / 2 : rBottomPx + blockH;
  for (Text& line : lines) {
    if (!line.empty()) {
      Vec2 size = m.MeasureLine(line, fontPx);
      float left = column == 0 ? r.x * pixelScale
                   : column == 1 ? r.center().x * pixelScale - size.x / 2
                                 : r.xMax() * pixelScale - size.x;
      float boxTop = top - (lineH - size.y) / 2;
      RectF box{left / pixelScale, (boxTop - size.y) / pixelScale, size.x / pixelScale, size.y / pixelScale};
      const size_t at = label.richText ? shown.find(line, cursor) : TextView::npos;
      if (at == TextView::npos) {
        layout.lines.push_back({std::move(line), box, std::nullopt});
      } else {
        // One piece per run of one colour, placed after what comes before it on the line.
        cursor = at + line.size();
        for (size_t start = 0; start < line.size();) {
          size_t end = start + 1;
          while (end < line.size() && spans.colours[at + end] == spans.colours[at + start]) ++end;
          Text run = line.substr(start, end - start);
          const float before = start == 0 ? 0 : m.MeasureLine(TextView(line).substr(0, start), fontPx).x;
          const float width = m.MeasureLine(run, fontPx).x;
          RectF piece{(left + before) / pixelScale, box.y, width / pixelScale, box.height};
          layout.lines.push_back({std::move(run), piece, spans.colours[at + start]});
          start = end;
        }
      }
    }
    top -= lineH;
  }
  return layout;
}

void DrawListBuilder::AddLabel(const Label& label, const RectF& rectLocal, const Affine2D& toScreen, Color color,
                               float pixelScale, const Walk& walk, DrawList& out) {
  if (label.text.empty() || pixelScale <= 0) return;
  const Layout& layout = LayoutFor(label, rectLocal, pixelScale);
  static constexpr int kQuad[] = {0, 1, 2, 0, 2, 3};
  for (const LineBox& line : layout.lines) {
    const RectF& b = line.box;
    const Vec2 corners[] = {{b.x, b.yMax()}, {b.xMax(), b.yMax()}, {b.xMax(), b.y}, {b.x, b.y}};
    const Color shown = line.colour ? Color{line.colour->r, line.colour->g, line.colour->b, line.colour->a * color.a} : color;
    DrawCommand& cmd = Emit(out, label.object(), corners, kQuad, toScreen, shown, {b.x, b.y, b.width, b.height});
    cmd.kind = DrawCommand::Kind::TextLine;
    cmd.text = line.text;
    cmd.fontPixels = layout.fontPixels;
    cmd.bold = label.bold;
    cmd.clipped = walk.clipped;
    cmd.clip = walk.clip;
  }
}

void DrawListBuilder::AddMesh(const MeshGraphic& mesh, const Affine2D& toScreen, Color color, const Walk& walk,
                              DrawList& out) {
  // Built again every time it is drawn: meshes are small, and a cache keyed by the graphic
  // could show a destroyed graphic's mesh for a new one at the same address.
  meshVertices_.clear();
  meshIndices_.clear();
  mesh.BuildMesh(meshVertices_, meshIndices_);
  const int n = static_cast<int>(meshVertices_.size());
  if (n == 0 || meshIndices_.size() < 3) return;
  if (meshIndices_.size() % 3 != 0 ||
      std::any_of(meshIndices_.begin(), meshIndices_.end(), [n](int i) { return i < 0 || i >= n; })) {
    if (warnedMeshes_.insert(&mesh).second)
      Log::Warning("[Draw] Mesh of '" + mesh.object().name() + "' has indices that name no vertex; not drawn");
    return;
  }
  const int base = static_cast<int>(out.vertices.size());
  for (const MeshGraphic::Vertex& v : meshVertices_)
    out.vertices.push_back({toScreen.Apply(v.position), v.color * color, v.uv});
  DrawCommand cmd;
  cmd.object = &mesh.object();
  cmd.picture = mesh.picture;
  cmd.firstIndex = static_cast<int>(out.indices.size());
  cmd.indexCount = static_cast<int>(meshIndices_.size());
  for (int i : meshIndices_) out.indices.push_back(base + i);
  cmd.clipped = walk.clipped;
  cmd.clip = walk.clip;
  out.commands.push_back(std::move(cmd));
}

}  // namespace engine
