#include "engine/backends/sdl/sdl_draw.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "engine/backends/sdl/pixel_blend.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {

// SDL's software renderer draws a pair of triangles (p, q, r), (p, r, s) that makes an upright
// rectangle as a rectangle fill, truncating its corner and its size to whole pixels: the last row
// or column is lost when they fall between pixels (a row left out where a rounded panel's strips
// meet). Such rectangles get whole-pixel corners here, which cover the same pixel centres; the
// triangles that share those corners move with them, so nothing opens between them.
void SnapUprightRectangles(std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
  for (size_t t = 0; t + 6 <= idx.size(); t += 3) {
    const int p = idx[t], q = idx[t + 1], r = idx[t + 2];
    if (idx[t + 3] != p || idx[t + 4] != r) continue;
    const int corners[4] = {p, q, r, idx[t + 5]};
    float xs[2] = {v[static_cast<size_t>(p)].position.x, 0}, ys[2] = {v[static_cast<size_t>(p)].position.y, 0};
    int nx = 1, ny = 1;
    bool upright = true;
    for (int c : corners) {
      const SDL_FPoint at = v[static_cast<size_t>(c)].position;
      if (at.x != xs[0] && (nx == 1 || at.x != xs[1])) {
        if (nx == 2) upright = false;
        else xs[nx++] = at.x;
      }
      if (at.y != ys[0] && (ny == 1 || at.y != ys[1])) {
        if (ny == 2) upright = false;
        else ys[ny++] = at.y;
      }
    }
    if (!upright || nx != 2 || ny != 2) continue;
    for (int c : corners) {
      SDL_FPoint& at = v[static_cast<size_t>(c)].position;
      at.x = std::floor(at.x + 0.5f);
      at.y = std::floor(at.y + 0.5f);
    }
    t += 3;  // the pair's second triangle
  }
}
constexpr uint64_t kKeepUnusedTextFrames = 300;
constexpr size_t kMaxCachedTexts = 4000;
constexpr uint64_t kKeepUnusedShapeFrames = 300;
constexpr uint64_t kKeepSeenDraws = 40;
constexpr int kLeastCopiedMovingArea = 64 * 64;
constexpr size_t kDefaultTextBytes = size_t{24} << 20;
constexpr size_t kDefaultShapeBytes = size_t{48} << 20;
constexpr int kMostShapeVertices = 1024;
constexpr int kTileSize = 256;
constexpr size_t kMostColourTiles = 16;

size_t TextureBytes(SDL_Texture* t) {
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

size_t HashWords(const std::vector<float>& words) {
  uint64_t h = 1469598103934665603ull;
  for (float f : words) h = (h ^ std::bit_cast<uint32_t>(f)) * 1099511628211ull;
  return static_cast<size_t>(h);
}

bool SameWords(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

float Word(uint64_t v, int half) { return std::bit_cast<float>(static_cast<uint32_t>(half ? v >> 32 : v)); }

// Rounded half away from zero, as lround does (without its call: it is asked for per vertex).
Uint8 Channel(float v) {
  const float x = Clamp01(v) * 255.f;
  if (!(x > 0)) return 0;  // nothing, or not a number
  const int whole = static_cast<int>(x);
  return static_cast<Uint8>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// True when the command is one upright rectangle of one colour showing its whole texture the
// right way up (text lines, most images): then it can be copied instead of rasterised as
// triangles, which the software renderer does far faster. `dst` in top-left pixel space.
bool UprightQuad(const DrawList& list, const DrawCommand& cmd, float targetHeight, SDL_FRect& dst, Color& color) {
  if (cmd.indexCount != 6) return false;
  auto first = list.indices.begin() + cmd.firstIndex;
  const int lo = *std::min_element(first, first + 6), hi = *std::max_element(first, first + 6);
  if (hi - lo != 3) return false;
  const DrawVertex* v = &list.vertices[static_cast<size_t>(lo)];
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  constexpr float eps = 1e-3f;
  for (int i = 0; i < 4; ++i) {
    const DrawVertex& d = v[i];
    if (!(d.color == v[0].color)) return false;
    bool left = std::fabs(d.position.x - x0) < eps, right = std::fabs(d.position.x - x1) < eps;
    bool bottom = std::fabs(d.position.y - y0) < eps, top = std::fabs(d.position.y - y1) < eps;
    if (!(left || right) || !(bottom || top)) return false;
    if (std::fabs(d.uv.x - (left ? 0.f : 1.f)) > eps || std::fabs(d.uv.y - (top ? 0.f : 1.f)) > eps) return false;
  }
  dst = {x0, targetHeight - y1, x1 - x0, y1 - y0};
  color = v[0].color;
  return true;
}
}  // namespace

namespace {
// The rows and columns of 32-bit `pixels` (`pitch` bytes a row) whose alpha (the top byte) is
// not zero, grown by a pixel each side; `w` 0 when that is the whole picture or it has no ink.
DrawListRenderer::InkBox InkOf(const uint8_t* pixels, int pitch, int w, int h) {
  int top = h, bottom = -1, left = w, right = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * pitch);
    int x = 0;
    while (x < w && (row[x] >> 24) == 0) ++x;
    if (x == w) continue;
    int end = w - 1;
    while ((row[end] >> 24) == 0) --end;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, x);
    right = std::max(right, end);
  }
  if (bottom < 0) return {};
  top = std::max(0, top - 1);
  left = std::max(0, left - 1);
  bottom = std::min(h - 1, bottom + 1);
  right = std::min(w - 1, right + 1);
  if (top == 0 && left == 0 && bottom == h - 1 && right == w - 1) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}
}  // namespace

size_t DrawListRenderer::TextKeyHash::operator()(const TextKeyView& k) const {
  size_t h = std::hash<TextView>{}(k.text);
  return h ^ (static_cast<size_t>(k.pixels) * 0x9E3779B97F4A7C15ull) ^ (k.bold ? 0x5bd1e995u : 0u) ^
         (static_cast<size_t>(k.rgb) << 20);
}

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)), textLimit_(kDefaultTextBytes), shapeLimit_(kDefaultShapeBytes) {
  canTarget_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

DrawListRenderer::~DrawListRenderer() {
  for (auto& [key, entry] : pictures_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
  for (auto& [hash, entries] : shapes_)
    for (ShapeEntry& e : entries)
      if (e.texture) SDL_DestroyTexture(e.texture);
  for (auto& [rgba, tile] : tiles_) SDL_DestroyTexture(tile.texture);
  if (scaledText_) SDL_DestroyTexture(scaledText_);
  DropUnderlay();
}

SDL_Texture* DrawListRenderer::Underlay(int w, int h) {
  if (!canTarget_ || w <= 0 || h <= 0) return nullptr;
  if (underlay_ && (underlayW_ != w || underlayH_ != h)) DropUnderlay();
  if (!underlay_) {
    underlay_ = SDL_CreateTexture(renderer_, kCanvasFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!underlay_) return nullptr;
    SDL_SetTextureBlendMode(underlay_, SDL_BLENDMODE_NONE);
    underlayW_ = w;
    underlayH_ = h;
  }
  return underlay_;
}

void DrawListRenderer::DropUnderlay() {
  if (underlay_) SDL_DestroyTexture(underlay_);
  underlay_ = nullptr;
}

void DrawListRenderer::DrawsInto(SDL_Surface* canvas) {
  const bool usable = canvas && canvas->format->BytesPerPixel == 4 && canvas->format->Rmask == 0xFF0000u &&
                      canvas->format->Gmask == 0xFF00u && canvas->format->Bmask == 0xFFu && !SDL_MUSTLOCK(canvas);
  canvas_ = usable ? canvas : nullptr;
}

bool DrawListRenderer::IntoCanvas() const { return canvas_ && !SDL_GetRenderTarget(renderer_); }

bool DrawListRenderer::CanvasClip(SDL_Rect& clip) const {
  clip = {0, 0, viewport_.w, viewport_.h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect set;  // relative to the viewport
    SDL_RenderGetClipRect(renderer_, &set);
    if (!SDL_IntersectRect(&clip, &set, &clip)) return false;
  }
  clip.x += viewport_.x;
  clip.y += viewport_.y;
  const SDL_Rect bounds{0, 0, canvas_->w, canvas_->h};
  return SDL_IntersectRect(&clip, &bounds, &clip);
}

void DrawListRenderer::BlendIntoCanvas(const SDL_Rect& r, SDL_Color c) {
  SDL_Rect clip, at{r.x + viewport_.x, r.y + viewport_.y, r.w, r.h};
  if (!CanvasClip(clip) || !SDL_IntersectRect(&at, &clip, &at)) return;
  SDL_RenderFlush(renderer_);  // what was drawn before goes under the blend
  BlendPlainColour(static_cast<uint8_t*>(canvas_->pixels) + static_cast<long>(at.y) * canvas_->pitch + at.x * 4,
                   canvas_->pitch, at.w, at.h, (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b, c.a);
}

bool DrawListRenderer::BlitIntoCanvas(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to) {
  if (!IntoCanvas()) return false;
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND)
    return false;
  SDL_Rect src = from ? *from : SDL_Rect{0, 0, tw, th};
  if (src.w != to.w || src.h != to.h || src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return false;
  SDL_Rect clip, at{to.x + viewport_.x, to.y + viewport_.y, to.w, to.h};
  if (!CanvasClip(clip) || !SDL_IntersectRect(&at, &clip, &at)) return true;
  // What of the source lands inside.
  src.x += at.x - viewport_.x - to.x;
  src.y += at.y - viewport_.y - to.y;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  void* pixels = nullptr;
  int pitch = 0;
  SDL_RenderFlush(renderer_);  // what was drawn before goes under the copy
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  BlendPixels(static_cast<uint8_t*>(canvas_->pixels) + static_cast<long>(at.y) * canvas_->pitch + at.x * 4, canvas_->pitch,
              static_cast<const uint8_t*>(pixels) + static_cast<long>(src.y) * pitch + src.x * 4, pitch, at.w, at.h,
              (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
  SDL_UnlockTexture(texture);
  return true;
}

void DrawListRenderer::Copy(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect& to) {
  if (!BlitIntoCanvas(texture, from, to)) SDL_RenderCopy(renderer_, texture, from, &to);
}

void DrawListRenderer::Copy(SDL_Texture* texture, const SDL_FRect& to) {
  // The renderer truncates a float rectangle so.
  if (canvas_ && to.x >= 0 && to.y >= 0) {
    const SDL_Rect at{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w), static_cast<int>(to.h)};
    if (BlitIntoCanvas(texture, nullptr, at)) return;
  }
  SDL_RenderCopyF(renderer_, texture, nullptr, &to);
}

SDL_Texture* DrawListRenderer::Lockable(SDL_Texture* target, int w, int h, const std::vector<uint32_t>* read) {
  if (!canvas_ || !target) return target;
  std::vector<uint32_t> pixels;
  if (!read || read->size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const bool ok = SDL_SetRenderTarget(renderer_, target) == 0 &&
                    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    clipKnown_ = false;
    if (!ok) return target;
    read = &pixels;
  }
  SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!copy) return target;
  SDL_UpdateTexture(copy, nullptr, read->data(), w * 4);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_ScaleMode scale = SDL_ScaleModeLinear;
  SDL_GetTextureBlendMode(target, &mode);
  SDL_GetTextureScaleMode(target, &scale);
  SDL_SetTextureBlendMode(copy, mode);
  SDL_SetTextureScaleMode(copy, scale);
  SDL_DestroyTexture(target);
  return copy;
}

void DrawListRenderer::Clear(const SDL_Rect* rects, int count, Color colour) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipKnown_ = false;
  SDL_RenderGetViewport(renderer_, &viewport_);
  const SDL_Color c{Channel(colour.r), Channel(colour.g), Channel(colour.b), Channel(colour.a)};
  if (c.a == 255 && FillIntoCanvas(rects, static_cast<size_t>(count), c)) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRects(renderer_, rects, count);
}

bool DrawListRenderer::FillIntoCanvas(const SDL_Rect* rects, size_t count, SDL_Color c) {
  if (!IntoCanvas()) return false;
  SDL_Rect clip;
  if (!CanvasClip(clip)) return true;
  SDL_RenderFlush(renderer_);  // what was drawn before goes under the fill
  const uint32_t pixel = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  for (size_t i = 0; i < count; ++i) {
    SDL_Rect at{rects[i].x + viewport_.x, rects[i].y + viewport_.y, rects[i].w, rects[i].h};
    if (!SDL_IntersectRect(&at, &clip, &at)) continue;
    for (int y = at.y; y < at.y + at.h; ++y)
      std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas_->pixels) + static_cast<long>(y) * canvas_->pitch) + at.x,
                  at.w, pixel);
  }
  return true;
}

void DrawListRenderer::FillBlended(const SDL_Rect& r, SDL_Color c) {
  // What a later opaque command paints over needs no blending: only the bands beside it.
  SDL_Rect hidden;
  SDL_Rect parts[4] = {r};
  int count = 1;
  if (occluder_.w > 0 && SDL_IntersectRect(&occluder_, &r, &hidden)) {
    count = 0;
    if (hidden.y > r.y) parts[count++] = {r.x, r.y, r.w, hidden.y - r.y};
    if (hidden.y + hidden.h < r.y + r.h) parts[count++] = {r.x, hidden.y + hidden.h, r.w, r.y + r.h - hidden.y - hidden.h};
    if (hidden.x > r.x) parts[count++] = {r.x, hidden.y, hidden.x - r.x, hidden.h};
    if (hidden.x + hidden.w < r.x + r.w)
      parts[count++] = {hidden.x + hidden.w, hidden.y, r.x + r.w - hidden.x - hidden.w, hidden.h};
  }
  if (IntoCanvas()) {
    for (int p = 0; p < count; ++p) BlendIntoCanvas(parts[p], c);
    return;
  }
  const uint32_t rgba = (uint32_t{c.a} << 24) | (uint32_t{c.b} << 16) | (uint32_t{c.g} << 8) | c.r;
  ColourTile& tile = tiles_[rgba];
  if (!tile.texture) {
    if (tiles_.size() > kMostColourTiles) {
      auto oldest = tiles_.end();
      for (auto it = tiles_.begin(); it != tiles_.end(); ++it)
        if (it->second.texture && (oldest == tiles_.end() || it->second.lastUsed < oldest->second.lastUsed)) oldest = it;
      if (oldest != tiles_.end()) {
        SDL_DestroyTexture(oldest->second.texture);
        tiles_.erase(oldest);
      }
    }
    ColourTile& fresh = tiles_[rgba];
    fresh.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kTileSize, kTileSize);
    if (!fresh.texture) {
      tiles_.erase(rgba);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(renderer_, &r);
      return;
    }
    // No alpha channel: the renderer blends a constant alpha two pixels at a time.
    const uint32_t xrgb = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    std::vector<uint32_t> pixels(static_cast<size_t>(kTileSize) * kTileSize, xrgb);
    SDL_UpdateTexture(fresh.texture, nullptr, pixels.data(), kTileSize * 4);
    SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(fresh.texture, c.a);
  }
  ColourTile& use = tiles_[rgba];
  use.lastUsed = frame_;
  for (int p = 0; p < count; ++p) {
    const SDL_Rect& part = parts[p];
    for (int y = part.y; y < part.y + part.h; y += kTileSize)
      for (int x = part.x; x < part.x + part.w; x += kTileSize) {
        const int w = std::min(kTileSize, part.x + part.w - x), h = std::min(kTileSize, part.y + part.h - y);
        const SDL_Rect from{0, 0, w, h}, to{x, y, w, h};
        SDL_RenderCopy(renderer_, use.texture, &from, &to);
      }
  }
}

namespace {
// The target pixels (origin top-left) an opaque command of plain colours surely paints: the
// largest upright rectangle among its pairs of triangles (the middle band of a rounded panel, a
// background), two pixels inside it (the renderer truncates rectangles, and copies a moving
// shape within half a pixel of its place), within its clip. Empty when it has none.
SDL_Rect SurelyPainted(const DrawList& list, const DrawCommand& cmd, float targetHeight) {
  if (cmd.kind != DrawCommand::Kind::Triangles || cmd.picture || cmd.isFocusRing || cmd.indexCount < 6) return {};
  const int* idx = &list.indices[static_cast<size_t>(cmd.firstIndex)];
  for (int i = 0; i < cmd.indexCount; ++i)
    if (list.vertices[static_cast<size_t>(idx[i])].color.a < 1) return {};
  float best = 0;
  RectF found;
  for (int t = 0; t + 6 <= cmd.indexCount; t += 3) {
    const int p = idx[t], q = idx[t + 1], r = idx[t + 2];
    if (idx[t + 3] != p || idx[t + 4] != r) continue;
    const Vec2 a = list.vertices[static_cast<size_t>(p)].position, b = list.vertices[static_cast<size_t>(q)].position,
               c = list.vertices[static_cast<size_t>(r)].position,
               d = list.vertices[static_cast<size_t>(idx[t + 5])].position;
    // Upright: p and r opposite corners, q and s the other two.
    const bool upright = (b.x == a.x && b.y == c.y && d.x == c.x && d.y == a.y) ||
                         (b.y == a.y && b.x == c.x && d.y == c.y && d.x == a.x);
    if (!upright) continue;
    const float x0 = std::min(a.x, c.x), x1 = std::max(a.x, c.x), y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
    if ((x1 - x0) * (y1 - y0) > best) {
      best = (x1 - x0) * (y1 - y0);
      found = {x0, y0, x1 - x0, y1 - y0};
    }
    t += 3;
  }
  if (best <= 0) return {};
  if (cmd.clipped) found = found.Intersect(cmd.clip);
  const float left = std::ceil(found.x + 2), right = std::floor(found.xMax() - 2);
  const float top = std::ceil(targetHeight - found.yMax() + 2), bottom = std::floor(targetHeight - found.y - 2);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
}
constexpr int kLeastOccludedFill = 256 * 256;
constexpr int kLeastOccluder = 128 * 128;
}  // namespace

SDL_Rect DrawListRenderer::LaterOpaqueCover(const DrawList& list, size_t after, const SDL_Rect& fill, float h) const {
  SDL_Rect best{};
  long bestArea = 0;
  for (size_t j = after + 1; j < list.commands.size(); ++j) {
    const DrawCommand& cmd = list.commands[j];
    if (cmd.kind != DrawCommand::Kind::Triangles || cmd.picture || cmd.indexCount < 6) continue;
    const RectF b = CommandBounds(list, cmd);
    if (b.width * b.height < static_cast<float>(kLeastOccluder)) continue;
    const SDL_Rect cover = SurelyPainted(list, cmd, h);
    SDL_Rect both;
    if (cover.w <= 0 || !SDL_IntersectRect(&cover, &fill, &both)) continue;
    const long area = static_cast<long>(both.w) * both.h;
    if (area > bestArea) {
      bestArea = area;
      best = both;
    }
  }
  return best;
}

void DrawListRenderer::SetCacheLimits(size_t textBytes, size_t shapeBytes) {
  textLimit_ = textBytes;
  shapeLimit_ = shapeBytes;
  DropUnused();
}

namespace {
// A command's vertex run and where it lies on the target (pixels, origin top-left): its bounds,
// the whole-pixel corner a copy of it starts at and the copy's size. None for a run too long to
// keep or a copy too large.
struct ShapeExtent {
  int lo = 0, hi = 0;
  float x0 = 0, y0 = 0, ox = 0, oy = 0;
  int w = 0, h = 0;
};
std::optional<ShapeExtent> ExtentOf(const DrawList& list, const DrawCommand& cmd, float targetHeight) {
  auto first = list.indices.begin() + cmd.firstIndex;
  auto last = first + cmd.indexCount;
  ShapeExtent e;
  e.lo = *std::min_element(first, last);
  e.hi = *std::max_element(first, last);
  if (e.hi - e.lo + 1 > kMostShapeVertices) return std::nullopt;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int v = e.lo; v <= e.hi; ++v) {
    const Vec2 p = list.vertices[static_cast<size_t>(v)].position;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, targetHeight - p.y);
    y1 = std::max(y1, targetHeight - p.y);
  }
  e.x0 = x0;
  e.y0 = y0;
  e.ox = std::floor(x0);
  e.oy = std::floor(y0);
  e.w = static_cast<int>(std::ceil(x1) - e.ox) + 1;
  e.h = static_cast<int>(std::ceil(y1) - e.oy) + 1;
  if (e.w <= 0 || e.h <= 0 || e.w > 4096 || e.h > 4096) return std::nullopt;
  return e;
}

// A shape's cache key: its texture and picture version, then each vertex relative to the
// whole-pixel corner (exact), or with `anywhere` relative to the shape's own corner to 1/64
// pixel (the same shape anywhere), with its colour word `rgba(vertex)`, then its indices.
// Returns the key's hash.
template <typename Rgba>
size_t MakeShapeKey(std::vector<float>& key, const DrawList& list, const DrawCommand& cmd, const ShapeExtent& e,
                    float h, uint64_t textureBits, uint64_t version, bool anywhere, Rgba rgba) {
  key.resize(6 + static_cast<size_t>(e.hi - e.lo + 1) * 5 + static_cast<size_t>(cmd.indexCount));
  float* k = key.data();
  *k++ = anywhere ? 1.f : 0.f;
  *k++ = Word(textureBits, 0);
  *k++ = Word(textureBits, 1);
  *k++ = Word(version, 0);
  *k++ = Word(version, 1);
  *k++ = std::bit_cast<float>(cmd.indexCount);
  for (int v = e.lo; v <= e.hi; ++v) {
    const DrawVertex& d = list.vertices[static_cast<size_t>(v)];
    float x = d.position.x - e.ox, y = (h - d.position.y) - e.oy;
    if (anywhere) {
      x = std::round((d.position.x - e.x0) * 64) / 64;
      y = std::round(((h - d.position.y) - e.y0) * 64) / 64;
    }
    *k++ = x;
    *k++ = y;
    *k++ = d.uv.x;
    *k++ = d.uv.y;
    *k++ = std::bit_cast<float>(static_cast<uint32_t>(rgba(d)));
  }
  auto first = list.indices.begin() + cmd.firstIndex;
  for (auto it = first; it != first + cmd.indexCount; ++it) *k++ = std::bit_cast<float>(*it - e.lo);
  return HashWords(key);
}
}  // namespace

const DrawListRenderer::ShapeEntry* DrawListRenderer::ShapeOf(const DrawList& list, const DrawCommand& cmd,
                                                               SDL_Texture* texture, float h, SDL_Rect& dst,
                                                               SDL_Color& ink) {
  if (!cacheShapes_ || !canTarget_ || shapeLimit_ == 0) return nullptr;
  const std::optional<ShapeExtent> extent = ExtentOf(list, cmd, h);
  if (!extent) return nullptr;
  const int lo = extent->lo, hi = extent->hi, w = extent->w, ht = extent->h;
  const float x0 = extent->x0, y0 = extent->y0, ox = extent->ox, oy = extent->oy;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(ht) * 4;
  if (bytes > shapeLimit_ / 4) return nullptr;
  const bool text = cmd.kind == DrawCommand::Kind::TextLine;
  auto rgbaOf = [text](const DrawVertex& d) {
    const Color c = text ? Color(1, 1, 1, d.color.a) : d.color;
    return (uint32_t{Channel(c.r)} << 24) | (uint32_t{Channel(c.g)} << 16) | (uint32_t{Channel(c.b)} << 8) |
           Channel(c.a);
  };
  // A shape of one plain colour is kept in white and drawn in its colour, so a fade or a
  // colour change finds it too.
  const uint32_t firstRgba = rgbaOf(list.vertices[static_cast<size_t>(lo)]);
  bool plain = !texture;
  for (int v = lo + 1; plain && v <= hi; ++v) plain = rgbaOf(list.vertices[static_cast<size_t>(v)]) == firstRgba;
  ink = plain ? SDL_Color{static_cast<Uint8>(firstRgba >> 24), static_cast<Uint8>(firstRgba >> 16),
                          static_cast<Uint8>(firstRgba >> 8), static_cast<Uint8>(firstRgba)}
              : SDL_Color{255, 255, 255, 255};
  if (plain && ink.a == 0) return nullptr;
  // The key: the geometry relative to the whole-pixel corner (exact), or relative to the
  // shape's own corner to 1/64 pixel (the same shape anywhere: `anywhere`).
  const uint64_t textureBits = reinterpret_cast<uintptr_t>(texture);
  const uint64_t version = cmd.picture ? cmd.picture->version() : 0;
  auto makeKey = [&](std::vector<float>& key, bool anywhere) {
    return MakeShapeKey(key, list, cmd, *extent, h, textureBits, version, anywhere,
                        [&](const DrawVertex& d) { return plain ? 0xFFFFFFFFu : rgbaOf(d); });
  };
  auto lookUp = [&](const std::vector<float>& key, size_t hash) -> ShapeEntry* {
    auto found = shapes_.find(hash);
    if (found != shapes_.end())
      for (ShapeEntry& e : found->second)
        if (SameWords(e.key, key) && (!e.picture || !e.pictureAlive.expired())) {
          e.lastUsed = frame_;
          return &e;
        }
    return nullptr;
  };
  std::vector<float>& key = keyScratch_;
  size_t hash = makeKey(key, false);
  dst = {static_cast<int>(ox), static_cast<int>(oy), w, ht};
  if (ShapeEntry* e = lookUp(key, hash)) return e;
  // What is drawn alike in two frames is worth a texture of its own; what moves (a falling
  // tile, a scrolled row) or is drawn once so far is copied from a texture of the same shape
  // drawn elsewhere, at the nearest whole pixel: within half a pixel while it moves, and
  // drawn again exactly once it holds still (`TakeApproximateAreas`).
  auto [seen, fresh] = shapesSeen_.try_emplace(hash, frame_);
  const bool again = !fresh && seen->second != frame_;
  seen->second = frame_;
  float offX = 0, offY = 0;  // where the key's points lie in a new texture
  // Small shapes are drawn exactly as they move: cheap to rasterise, and a drifting dot never
  // holds still to be drawn exactly again.
  if (w * ht >= kLeastCopiedMovingArea) {
    hash = makeKey(key, true);
    if (ShapeEntry* e = lookUp(key, hash)) {
      const SDL_Rect at{static_cast<int>(std::lround(x0 - e->fx)), static_cast<int>(std::lround(y0 - e->fy)), e->w, e->h};
      const bool exact = std::fabs(static_cast<float>(at.x) + e->fx - x0) <= 1.f / 64 &&
                         std::fabs(static_cast<float>(at.y) + e->fy - y0) <= 1.f / 64;
      if (exact || !again) {
        dst = at;
        if (!exact)
          approximate_.push_back(RectF{static_cast<float>(at.x - 1), h - static_cast<float>(at.y + at.h + 1),
                                       static_cast<float>(at.w + 2), static_cast<float>(at.h + 2)});
        return e;
      }
    } else if (!again) {
      // Two alike in one frame (rows of a list) are worth one too.
      auto [seenAnywhere, newShape] = shapesSeen_.try_emplace(hash, frame_);
      seenAnywhere->second = frame_;
      if (newShape) return nullptr;
      offX = x0 - ox;
      offY = y0 - oy;
    }
    if (again) hash = makeKey(key, false);  // held still off the copy's fraction: a copy of its own
  } else if (!again) {
    return nullptr;
  }

  SDL_Texture* shape = SDL_CreateTexture(renderer_, kCanvasFormat, SDL_TEXTUREACCESS_TARGET, w, ht);
  if (!shape) return nullptr;
  Flush();
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, shape) != 0) {
    SDL_DestroyTexture(shape);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  std::vector<SDL_Vertex> verts;
  verts.reserve(static_cast<size_t>(hi - lo + 1));
  for (int v = lo; v <= hi; ++v) {
    const size_t at = 6 + static_cast<size_t>(v - lo) * 5;
    const uint32_t rgba = std::bit_cast<uint32_t>(key[at + 4]);
    verts.push_back(SDL_Vertex{SDL_FPoint{key[at] + offX, key[at + 1] + offY},
                               SDL_Color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                                         static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)},
                               SDL_FPoint{key[at + 2], key[at + 3]}});
  }
  std::vector<int> idx;
  idx.reserve(static_cast<size_t>(cmd.indexCount));
  for (int i = 0; i < cmd.indexCount; ++i) idx.push_back(list.indices[static_cast<size_t>(cmd.firstIndex + i)] - lo);
  // The texture's own colours land in the shape unblended; the shape is blended when copied.
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  if (texture) SDL_SetTextureColorMod(texture, 255, 255, 255);
  if (texture) SDL_SetTextureAlphaMod(texture, 255);
  SnapUprightRectangles(verts, idx);
  SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, previous);
  clipKnown_ = false;
  SDL_SetTextureBlendMode(shape, SDL_BLENDMODE_BLEND);
  ShapeEntry entry;
  entry.key = key;
  if (cmd.picture) {
    entry.picture = cmd.picture.get();
    entry.pictureAlive = cmd.picture;
  }
  entry.fx = offX;
  entry.fy = offY;
  entry.w = w;
  entry.h = ht;
  entry.bytes = bytes;
  if (plain) {
    // The pixels it covers, row by row; rows alike are one rectangle.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(ht));
    SDL_SetRenderTarget(renderer_, shape);
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    std::vector<std::pair<int, int>> spans, above;
    std::vector<size_t> open;  // rects growing downwards, one per span of the last row
    auto covered = [&](int x, int y) { return (pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24) != 0; };
    for (int y = 0; read && y < ht && entry.rects.size() <= 4096; ++y) {
      spans.clear();
      for (int x = 0; x < w;) {
        if (!covered(x, y)) {
          ++x;
          continue;
        }
        int end = x;
        while (end < w && covered(end, y)) ++end;
        spans.emplace_back(x, end);
        x = end;
      }
      if (spans == above) {
        for (size_t r : open) ++entry.rects[r].h;
        continue;
      }
      open.clear();
      for (auto [from, to] : spans) {
        open.push_back(entry.rects.size());
        entry.rects.push_back({from, y, to - from, 1});
      }
      above = spans;
    }
    if (read && entry.rects.size() <= 4096) {
      SDL_DestroyTexture(shape);
      shape = nullptr;
      entry.bytes = entry.rects.size() * sizeof(SDL_Rect) + 64;
    } else {
      entry.rects.clear();
    }
    clipKnown_ = false;
  }
  entry.texture = Lockable(shape, w, ht);
  entry.lastUsed = frame_;
  shapeBytes_ += entry.bytes;
  ++shapesDrawn_;
  auto& entries = shapes_[hash];
  entries.push_back(std::move(entry));
  return &entries.back();
}

void DrawListRenderer::DrawShape(const ShapeEntry& shape, const SDL_Rect& dst, SDL_Color ink) {
  if (shape.texture) {
    SDL_SetTextureColorMod(shape.texture, ink.r, ink.g, ink.b);
    SDL_SetTextureAlphaMod(shape.texture, ink.a);
    Copy(shape.texture, nullptr, dst);
    return;
  }
  rectScratch_.assign(shape.rects.begin(), shape.rects.end());
  for (SDL_Rect& r : rectScratch_) {
    r.x += dst.x;
    r.y += dst.y;
  }
  if (ink.a < 255) {
    for (const SDL_Rect& r : rectScratch_) FillBlended(r, ink);
    return;
  }
  if (FillIntoCanvas(rectScratch_.data(), rectScratch_.size(), ink)) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ink.r, ink.g, ink.b, ink.a);
  SDL_RenderFillRects(renderer_, rectScratch_.data(), static_cast<int>(rectScratch_.size()));
}

SDL_Texture* DrawListRenderer::ScaledPicture(const std::shared_ptr<Picture>& picture, SDL_Texture* source, int w, int h,
                                             SDL_Color tint, InkBox* ink) {
  if (!cacheShapes_ || !canTarget_ || w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (bytes > shapeLimit_ / 4) return nullptr;
  const uint64_t version = picture->version();
  const uint64_t sourceBits = reinterpret_cast<uintptr_t>(source);
  const uint32_t rgb = (uint32_t{tint.r} << 16) | (uint32_t{tint.g} << 8) | tint.b;
  std::vector<float>& key = keyScratch_;
  key.assign({Word(sourceBits, 0), Word(sourceBits, 1), Word(version, 0), Word(version, 1), std::bit_cast<float>(w),
              std::bit_cast<float>(h), std::bit_cast<float>(picture->sampling() == Picture::Sampling::Nearest ? 1 : 0),
              std::bit_cast<float>(rgb)});
  const size_t hash = HashWords(key);
  auto found = shapes_.find(hash);
  if (found != shapes_.end())
    for (ShapeEntry& e : found->second)
      if (SameWords(e.key, key) && !e.pictureAlive.expired()) {
        e.lastUsed = frame_;
        if (ink) *ink = e.ink;
        return e.texture;
      }
  if (rgb != 0xFFFFFF) {
    // A tinted copy only for a tint that stays (a colour being animated would fill the cache).
    auto [seen, fresh] = shapesSeen_.try_emplace(hash, frame_);
    const bool again = !fresh && seen->second != frame_;
    seen->second = frame_;
    if (!again) return nullptr;
  }
  SDL_Texture* scaled = SDL_CreateTexture(renderer_, kCanvasFormat, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!scaled) return nullptr;
  Flush();
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, scaled) != 0) {
    SDL_DestroyTexture(scaled);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(source, 255);
  const SDL_Rect all{0, 0, w, h};
  SDL_RenderCopy(renderer_, source, nullptr, &all);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  ShapeEntry entry;
  std::vector<uint32_t> pixels;
  if (software_) {
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0)
      entry.ink = InkOf(reinterpret_cast<const uint8_t*>(pixels.data()), w * 4, w, h);
    else
      pixels.clear();
  }
  SDL_SetRenderTarget(renderer_, previous);
  clipKnown_ = false;
  SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(scaled, SDL_ScaleModeNearest);
  scaled = Lockable(scaled, w, h, &pixels);  // from the pixels read for its ink
  if (ink) *ink = entry.ink;
  entry.key = key;
  entry.picture = picture.get();
  entry.pictureAlive = picture;
  entry.texture = scaled;
  entry.bytes = bytes;
  entry.lastUsed = frame_;
  shapes_[hash].push_back(std::move(entry));
  shapeBytes_ += bytes;
  ++shapesDrawn_;
  return scaled;
}

SDL_Texture* DrawListRenderer::ScaledText(SDL_Texture* line, int w, int h, const InkBox& rows) {
  if (!canTarget_ || w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
  int sw = 0, sh = 0;
  if (scaledText_) SDL_QueryTexture(scaledText_, nullptr, nullptr, &sw, &sh);
  if (!scaledText_ || sw < w || sh < h) {
    if (scaledText_) SDL_DestroyTexture(scaledText_);
    scaledText_ = SDL_CreateTexture(renderer_, kCanvasFormat, SDL_TEXTUREACCESS_TARGET, std::max(w, sw), std::max(h, sh));
    if (!scaledText_) return nullptr;
    SDL_SetTextureBlendMode(scaledText_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(scaledText_, SDL_ScaleModeNearest);
  }
  Flush();
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, scaledText_) != 0) return nullptr;
  SDL_SetTextureBlendMode(line, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(line, 255, 255, 255);
  SDL_SetTextureAlphaMod(line, 255);
  if (rows.w > 0) {
    // Scaled across only, each row lands on its own: only the rows with ink.
    int tw = 0;
    SDL_QueryTexture(line, nullptr, nullptr, &tw, nullptr);
    const SDL_Rect from{0, rows.y, tw, rows.h}, to{0, rows.y, w, rows.h};
    SDL_RenderCopy(renderer_, line, &from, &to);
  } else {
    const SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(renderer_, line, nullptr, &all);
  }
  SDL_SetTextureBlendMode(line, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, previous);
  clipKnown_ = false;
  return scaledText_;
}

SDL_Texture* DrawListRenderer::TextureOf(const std::shared_ptr<Picture>& picture) {
  if (picture->width() <= 0 || picture->height() <= 0) return nullptr;
  PictureTexture& entry = pictures_[picture.get()];
  if (entry.texture && (entry.picture.lock() != picture || entry.width != picture->width() ||
                        entry.height != picture->height())) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  if (!entry.texture) {
    // With a canvas surface, one whose pixels can be had, to be blended into it here.
    entry.converted = canvas_ != nullptr;
    entry.texture = SDL_CreateTexture(renderer_, entry.converted ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                                      entry.converted ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                      picture->width(), picture->height());
    if (!entry.texture) {
      Log::Error("[Draw] Cannot make a texture for picture '" + picture->name() + "': " + SDL_GetError());
      pictures_.erase(picture.get());
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.picture = picture;
    entry.width = picture->width();
    entry.height = picture->height();
    entry.version = 0;
  }
  SDL_SetTextureScaleMode(entry.texture, picture->sampling() == Picture::Sampling::Nearest ? SDL_ScaleModeNearest
                                                                                         : SDL_ScaleModeLinear);
  if (entry.version != picture->version()) {
    void* pixels = nullptr;
    int pitch = 0;
    if (!entry.converted)
      SDL_UpdateTexture(entry.texture, nullptr, picture->pixels().data(), picture->width() * 4);
    else if (SDL_LockTexture(entry.texture, nullptr, &pixels, &pitch) == 0) {
      SDL_ConvertPixels(picture->width(), picture->height(), SDL_PIXELFORMAT_RGBA32, picture->pixels().data(),
                        picture->width() * 4, SDL_PIXELFORMAT_ARGB8888, pixels, pitch);
      SDL_UnlockTexture(entry.texture);
    }
    entry.version = picture->version();
    ++pictureUploads_;
  }
  return entry.texture;
}

SDL_Texture* DrawListRenderer::TextureOf(const DrawCommand& line, Color color, InkBox* inkBox) {
  if (!fonts_) return nullptr;
  const SDL_Color ink{Channel(color.r), Channel(color.g), Channel(color.b), 255};
  const uint32_t rgb = (static_cast<uint32_t>(ink.r) << 16) | (static_cast<uint32_t>(ink.g) << 8) | ink.b;
  TextKeyView key{line.text, line.fontPixels, line.bold, rgb};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    if (inkBox) *inkBox = it->second.ink;
    return it->second.texture;
  }
  TTF_Font* font = fonts_->At(line.fontPixels, line.bold);
  if (!font) return nullptr;
  WarmDigits(font, line.text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, ToUtf8(line.text).c_str(), ink);
  if (!surface) {
    Log::Warning(std::string("[Draw] Cannot render a text line: ") + TTF_GetError());
    return nullptr;
  }
  InkBox lineInk;
  if (software_ && surface->format->BytesPerPixel == 4 && surface->format->Amask == 0xFF000000u &&
      SDL_LockSurface(surface) == 0) {
    lineInk = InkOf(static_cast<const uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h);
    SDL_UnlockSurface(surface);
  }
  SDL_Texture* texture = nullptr;
  if (canvas_ && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // One whose pixels can be had, to be blended into the canvas here.
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture) SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch);
  }
  if (!texture) texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  ++textRenders_;
  textBytes_ += TextureBytes(texture);
  texts_.emplace(TextKey{Text(line.text), line.fontPixels, line.bold, rgb}, TextTexture{texture, frame_, lineInk});
  if (inkBox) *inkBox = lineInk;
  return texture;
}

void DrawListRenderer::WarmDigits(TTF_Font* font, TextView text) {
  if (!std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) return;
  if (digitsWarm_.size() > 256) digitsWarm_.clear();  // fonts closed and opened again over a long run
  if (!digitsWarm_.insert(font).second) return;
  // A line with figures is most likely a count or a clock that changes: the font keeps the
  // glyphs it has drawn, so drawing all the figures once now spares each later change loading
  // a new glyph (the costly part of rendering a short line).
  if (SDL_Surface* figures = TTF_RenderUTF8_Blended(font, "0123456789:.,/%+-", SDL_Color{0, 0, 0, 255}))
    SDL_FreeSurface(figures);
}

void DrawListRenderer::CopyInk(SDL_Texture* texture, const InkBox& ink, const SDL_FRect& dst) {
  if (ink.w <= 0 || !software_ || !inkOnly_) {
    Copy(texture, dst);
    return;
  }
  // Where the whole line would land: the renderer truncates its corner (within the viewport)
  // towards zero.
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  const SDL_Rect from{ink.x, ink.y, ink.w, ink.h};
  const SDL_Rect to{x + ink.x, y + ink.y, ink.w, ink.h};
  Copy(texture, &from, to);
}

void DrawListRenderer::SetClip(bool clipped, const RectF& clip) {
  RectF c = clip;
  if (area_) {
    c = clipped ? clip.Intersect(*area_) : *area_;
    clipped = true;
  }
  if (clipKnown_ && clipped == clipSet_ && (!clipped || c == clipNow_)) return;
  clipKnown_ = true;
  clipSet_ = clipped;
  clipNow_ = c;
  if (!clipped) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.xMax()));
  int y0 = static_cast<int>(std::floor(c.y)), y1 = static_cast<int>(std::ceil(c.yMax()));
  SDL_Rect r{x0, targetHeight_ - y1, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &r);
}

void DrawListRenderer::Flush() {
  if (batch_.empty) return;
  SetClip(batch_.clipped, batch_.clip);
  // Opaque plain triangles need no blending, and skipping it spares the software renderer a
  // scratch surface per triangle.
  const bool opaque = !batch_.texture &&
                      std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& v) { return v.color.a == 255; });
  SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SnapUprightRectangles(vertices_, indices_);
  SDL_RenderGeometry(renderer_, batch_.texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  vertices_.clear();
  indices_.clear();
  batch_.empty = true;
}

void DrawInViewport(SDL_Renderer* renderer, DrawListRenderer& drawer, const DrawList& list, const RectF& viewport) {
  SDL_RenderSetViewport(renderer, nullptr);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  const Color bars = kLetterboxColor;
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(std::lround(bars.r * 255)), static_cast<Uint8>(std::lround(bars.g * 255)),
                         static_cast<Uint8>(std::lround(bars.b * 255)), 255);
  SDL_RenderClear(renderer);
  const SDL_Rect v{static_cast<int>(viewport.x), static_cast<int>(viewport.y), static_cast<int>(viewport.width),
                   static_cast<int>(viewport.height)};
  SDL_RenderSetViewport(renderer, &v);
  // The canvas's own backdrop: black, as a full-window frame was before letterboxing.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  const SDL_Rect inside{0, 0, v.w, v.h};
  SDL_RenderFillRect(renderer, &inside);
  drawer.Draw(list, v.h);
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_RenderSetViewport(renderer, nullptr);
}

void DrawListRenderer::Draw(const DrawList& list, int targetHeight, const RectF* area, size_t firstCommand,
                            size_t endCommand) {
  ++frame_;
  if (approximate_.size() > 1024) approximate_.clear();  // nobody takes them
  targetHeight_ = targetHeight;
  area_ = area;
  batch_ = {};
  SDL_RenderGetViewport(renderer_, &viewport_);
  // An area over the whole target reaches every command that draws anything.
  const bool wholeTarget = area && area->x <= 0 && area->y <= 0 && area->xMax() >= static_cast<float>(viewport_.w) &&
                           area->yMax() >= static_cast<float>(targetHeight);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipSet_ = false;
  clipKnown_ = true;
  vertices_.clear();
  indices_.clear();
  const float h = static_cast<float>(targetHeight);
  for (size_t index = firstCommand; index < std::min(endCommand, list.commands.size()); ++index) {
    const DrawCommand& cmd = list.commands[index];
    if (cmd.indexCount <= 0) continue;
    if (cmd.clipped && (cmd.clip.width <= 0 || cmd.clip.height <= 0)) continue;
    if (area && !wholeTarget) {
      const RectF b = CommandBounds(list, cmd).Intersect(*area);
      if (b.width <= 0 || b.height <= 0) continue;
    }
    SDL_Texture* texture = nullptr;
    InkBox inkBox, textRows;
    const bool text = cmd.kind == DrawCommand::Kind::TextLine;
    if (text) {
      const DrawVertex& v0 = list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(cmd.firstIndex)])];
      if (!(texture = TextureOf(cmd, v0.color, &inkBox))) continue;
    } else if (cmd.picture) {
      if (!(texture = TextureOf(cmd.picture))) continue;
    }
    SDL_FRect dst;
    Color color;
    if (UprightQuad(list, cmd, h, dst, color)) {
      Flush();
      SetClip(cmd.clipped, cmd.clip);
      if (text) color = {1, 1, 1, color.a};  // the line is rendered in its colour already
      if (texture) {
        // A picture shown at another size is scaled once (the renderer truncates as below).
        const int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
        SDL_Texture* scaled = nullptr;
        SDL_Rect from{0, 0, iw, ih};
        bool tinted = false;  // the copy holds the colour already
        if (!text) {
          // A tinted picture (an icon in a button's colour) is kept in its colour too: the
          // software renderer copies far faster without colour modulation.
          const SDL_Color tint{Channel(color.r), Channel(color.g), Channel(color.b), 255};
          if (tint.r != 255 || tint.g != 255 || tint.b != 255)
            tinted = (scaled = ScaledPicture(cmd.picture, texture, iw, ih, tint, &inkBox)) != nullptr;
          if (!scaled && (iw != cmd.picture->width() || ih != cmd.picture->height()))
            scaled = ScaledPicture(cmd.picture, texture, iw, ih, SDL_Color{255, 255, 255, 255}, &inkBox);
        } else {
          int tw = 0, th = 0;
          SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
          // A line only narrowed or widened (its box measured a little off) keeps its rows.
          if (ih == th && software_ && inkOnly_ && inkBox.w > 0) textRows = inkBox;
          if (iw != tw || ih != th) scaled = ScaledText(texture, iw, ih, textRows);
        }
        SDL_Texture* shown = scaled ? scaled : texture;
        if (tinted) color = {1, 1, 1, color.a};
        SDL_SetTextureColorMod(shown, Channel(color.r), Channel(color.g), Channel(color.b));
        SDL_SetTextureAlphaMod(shown, Channel(color.a));
        if (scaled && !text && inkBox.w > 0 && inkOnly_) {
          // Only the picture's ink: the rest of the copy is wholly transparent.
          const SDL_Rect part{inkBox.x, inkBox.y, inkBox.w, inkBox.h};
          const SDL_Rect at{static_cast<int>(dst.x) + inkBox.x, static_cast<int>(dst.y) + inkBox.y, inkBox.w, inkBox.h};
          Copy(scaled, &part, at);
        } else if (scaled && textRows.w > 0) {
          const SDL_Rect part{0, textRows.y, iw, textRows.h};
          const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y) + textRows.y, iw, textRows.h};
          Copy(scaled, &part, at);
        } else if (scaled) {
          const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), iw, ih};
          Copy(scaled, &from, at);
        } else if (text) {
          CopyInk(texture, inkBox, dst);
        } else {
          Copy(texture, dst);
        }
      } else if (color.a < 1 && cacheShapes_) {
        // The renderer truncates a float rectangle so; the tiles land on the same pixels.
        const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
        if (at.w * at.h >= kLeastOccludedFill) occluder_ = LaterOpaqueCover(list, index, at, h);
        FillBlended(at, SDL_Color{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)});
        occluder_ = {};
      } else {
        const SDL_Color ink{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
        // The renderer truncates a float rectangle so, and fills at least a pixel each way.
        const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                          std::max(static_cast<int>(dst.h), 1)};
        if (ink.a == 255 && dst.x >= 0 && dst.y >= 0 && FillIntoCanvas(&at, 1, ink)) continue;
        SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, ink.r, ink.g, ink.b, ink.a);
        SDL_RenderFillRectF(renderer_, &dst);
      }
      continue;
    }
    SDL_Rect shapeAt;
    SDL_Color ink;
    if (const ShapeEntry* shape = ShapeOf(list, cmd, texture, h, shapeAt, ink)) {
      Flush();
      SetClip(cmd.clipped, cmd.clip);
      DrawShape(*shape, shapeAt, ink);
      continue;
    }
    if (!batch_.empty &&
        (texture != batch_.texture || cmd.clipped != batch_.clipped || (cmd.clipped && !(cmd.clip == batch_.clip))))
      Flush();
    batch_.texture = texture;
    batch_.clipped = cmd.clipped;
    batch_.clip = cmd.clip;
    batch_.empty = false;
    // A command's indices refer to one run of vertices: copy the run, rebase the indices.
    auto first = list.indices.begin() + cmd.firstIndex;
    auto last = first + cmd.indexCount;
    const int lo = *std::min_element(first, last), hi = *std::max_element(first, last);
    const int base = static_cast<int>(vertices_.size()) - lo;
    for (int v = lo; v <= hi; ++v) {
      const DrawVertex& d = list.vertices[static_cast<size_t>(v)];
      const Color c = text ? Color(1, 1, 1, d.color.a) : d.color;
      vertices_.push_back(SDL_Vertex{SDL_FPoint{d.position.x, h - d.position.y},
                                     SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)},
                                     SDL_FPoint{d.uv.x, d.uv.y}});
    }
    for (auto it = first; it != last; ++it) indices_.push_back(*it + base);
  }
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipSet_ = false;
  area_ = nullptr;
  DropUnused();
}

void DrawListRenderer::DropUnused() {
  std::erase_if(pictures_, [](auto& entry) {
    if (!entry.second.picture.expired()) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  const bool crowded = texts_.size() > kMaxCachedTexts;
  std::erase_if(texts_, [&](auto& entry) {
    bool old = crowded ? entry.second.lastUsed < frame_ : entry.second.lastUsed + kKeepUnusedTextFrames < frame_;
    if (old) {
      textBytes_ -= std::min(textBytes_, TextureBytes(entry.second.texture));
      SDL_DestroyTexture(entry.second.texture);
    }
    return old;
  });
  if (textBytes_ > textLimit_) {
    // Least recently used first, never what this frame drew.
    std::vector<std::pair<uint64_t, const TextKey*>> byAge;
    for (auto& [key, entry] : texts_)
      if (entry.lastUsed < frame_) byAge.emplace_back(entry.lastUsed, &key);
    std::sort(byAge.begin(), byAge.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [age, key] : byAge) {
      if (textBytes_ <= textLimit_ * 3 / 4) break;
      auto it = texts_.find(*key);
      textBytes_ -= std::min(textBytes_, TextureBytes(it->second.texture));
      SDL_DestroyTexture(it->second.texture);
      texts_.erase(it);
    }
  }
  // Shapes: those of pictures gone and those not drawn for a while (what a scene left behind:
  // kept to the limit they would make memory grow with every kind of screen shown), then the
  // least recently used while over the limit.
  std::vector<std::pair<uint64_t, size_t>> shapeAges;
  for (auto& [hash, entries] : shapes_) {
    std::erase_if(entries, [&](ShapeEntry& e) {
      const bool pictureGone = e.picture && e.pictureAlive.expired();
      if (!pictureGone && e.lastUsed + kKeepUnusedShapeFrames >= frame_) return false;
      shapeBytes_ -= std::min(shapeBytes_, e.bytes);
      if (e.texture) SDL_DestroyTexture(e.texture);
      return true;
    });
    if (shapeBytes_ > shapeLimit_)
      for (ShapeEntry& e : entries)
        if (e.lastUsed < frame_) shapeAges.emplace_back(e.lastUsed, hash);
  }
  if (shapeBytes_ > shapeLimit_) {
    std::sort(shapeAges.begin(), shapeAges.end());
    for (auto& [age, hash] : shapeAges) {
      if (shapeBytes_ <= shapeLimit_ * 3 / 4) break;
      auto& entries = shapes_[hash];
      auto it = std::find_if(entries.begin(), entries.end(), [&, a = age](const ShapeEntry& e) { return e.lastUsed == a; });
      if (it == entries.end()) continue;
      shapeBytes_ -= std::min(shapeBytes_, it->bytes);
      if (it->texture) SDL_DestroyTexture(it->texture);
      entries.erase(it);
    }
  }
  std::erase_if(shapes_, [](auto& entry) { return entry.second.empty(); });
  // A painted frame draws once per changed area: what was seen a few draws ago was seen in
  // the frame before.
  std::erase_if(shapesSeen_, [this](auto& entry) { return entry.second + kKeepSeenDraws < frame_; });
}

std::vector<RectF> FramePainter::AreasToDraw(const DrawList& list, int width, int height, bool keepsPixels) {
  const RectF screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  std::vector<RectF> redraw;
  redraw.swap(redraw_);
  lastSameAtStart_ = std::exchange(sameAtStart_, 0);  // 0 unless compared below
  if (snapshot_.empty()) {
    ++full_;
    return {screen};
  }
  std::vector<RectF> changed = snapshot_.ChangedAreas(list, &sameAtStart_);
  changed.insert(changed.end(), redraw.begin(), redraw.end());
  if (changed.empty()) {
    ++unchanged_;
    return {};
  }
  if (!keepsPixels) {
    ++full_;
    return {screen};
  }
  std::vector<RectF> areas = MergeAreas(std::move(changed), screen);
  if (areas.size() == 1 && areas[0] == screen)
    ++full_;
  else
    ++partial_;
  return areas;
}

namespace {
// When the first command reaching `area` (whole pixels) is an opaque plain rectangle (a
// screen's background), the pixels it surely paints (target pixels, origin top-left), which
// need no clearing first; else an empty rectangle.
SDL_Rect PaintedByFirstCommand(const DrawList& list, const RectF& area, int height) {
  for (const DrawCommand& cmd : list.commands) {
    if (cmd.indexCount <= 0 || (cmd.clipped && (cmd.clip.width <= 0 || cmd.clip.height <= 0))) continue;
    const RectF b = CommandBounds(list, cmd).Intersect(area);
    if (b.width <= 0 || b.height <= 0) continue;
    SDL_FRect dst;
    Color color;
    if (cmd.kind != DrawCommand::Kind::Triangles || cmd.picture || cmd.isFocusRing ||
        !UprightQuad(list, cmd, static_cast<float>(height), dst, color) || color.a < 1)
      return {};
    // The renderer truncates a float rectangle's corner and size: whole-pixel edges are
    // exact, others are trusted only two pixels inside.
    auto whole = [](float v) { return std::floor(v) == v; };
    const bool exact = whole(dst.x) && whole(dst.y) && whole(dst.w) && whole(dst.h);
    const float margin = exact ? 0.f : 2.f;
    float left = dst.x + margin, top = dst.y + margin, right = dst.x + dst.w - margin, bottom = dst.y + dst.h - margin;
    if (cmd.clipped) {
      // The clip in target pixels, shrunk to whole pixels inside it.
      left = std::max(left, std::ceil(cmd.clip.x));
      right = std::min(right, std::floor(cmd.clip.xMax()));
      top = std::max(top, std::ceil(static_cast<float>(height) - cmd.clip.yMax()));
      bottom = std::min(bottom, std::floor(static_cast<float>(height) - cmd.clip.y));
    }
    left = std::ceil(left);
    top = std::ceil(top);
    right = std::floor(right);
    bottom = std::floor(bottom);
    if (right <= left || bottom <= top) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
  }
  return {};
}
}  // namespace

void FramePainter::Paint(SDL_Renderer* renderer, DrawListRenderer& drawer, const DrawList& list, int height,
                         const std::vector<RectF>& areas, Color backdrop) {
  drawer.TakeApproximateAreas();  // what was drawn outside the painter is not its to redraw
  KeepUnderlay(renderer, drawer, list, height, areas, backdrop);
  if (underlaid_ > 0) ++underlaidFrames_;
  for (const RectF& a : areas) {
    // Whole pixels, so the cleared area and the redrawn one are the same.
    const float x0 = std::floor(a.x), y0 = std::floor(a.y), x1 = std::ceil(a.xMax()), y1 = std::ceil(a.yMax());
    const RectF area{x0, y0, x1 - x0, y1 - y0};
    const SDL_Rect r{static_cast<int>(x0), height - static_cast<int>(y1), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    if (underlaid_ > 0) {
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_RenderCopy(renderer, drawer.Underlay(underlayW_, underlayH_), &r, &r);
      drawer.Draw(list, height, &area, underlaid_);
      continue;
    }
    // What the first command paints over needs no clearing: only the bands of the area
    // beside it are cleared (a background moved a few pixels leaves a thin one).
    const SDL_Rect painted = PaintedByFirstCommand(list, area, height);
    SDL_Rect keep;
    if (!SDL_IntersectRect(&painted, &r, &keep)) keep = {r.x, r.y, 0, 0};
    SDL_Rect bands[4];
    int count = 0;
    if (keep.w <= 0 || keep.h <= 0) {
      bands[count++] = r;
    } else {
      if (keep.y > r.y) bands[count++] = {r.x, r.y, r.w, keep.y - r.y};
      if (keep.y + keep.h < r.y + r.h) bands[count++] = {r.x, keep.y + keep.h, r.w, r.y + r.h - keep.y - keep.h};
      if (keep.x > r.x) bands[count++] = {r.x, keep.y, keep.x - r.x, keep.h};
      if (keep.x + keep.w < r.x + r.w) bands[count++] = {keep.x + keep.w, keep.y, r.x + r.w - keep.x - keep.w, keep.h};
      if (count == 0) ++clearsSkipped_;
    }
    if (count > 0) drawer.Clear(bands, count, backdrop);
    drawer.Draw(list, height, &area);
  }
  snapshot_.Take(list);
  NoteApproximations(drawer);
}

namespace {
// Worth an underlay: a change covering this share of the screen (an overlay) over at least this
// many commands.
constexpr size_t kLeastUnderlaidCommands = 8;
constexpr float kLeastUnderlaidShare = 0.25f;
}  // namespace

void FramePainter::KeepUnderlay(SDL_Renderer* renderer, DrawListRenderer& drawer, const DrawList& list, int height,
                                const std::vector<RectF>& areas, Color backdrop) {
  int width = 0, targetHeight = 0;
  SDL_GetRendererOutputSize(renderer, &width, &targetHeight);
  const RectF screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  const float least = kLeastUnderlaidShare * screen.width * screen.height;
  float covered = 0;
  for (const RectF& a : areas) covered += a.width * a.height;
  // Where the large change starts (the overlay): what lies under it goes to the underlay.
  size_t split = 0;
  if (!snapshot_.empty() && targetHeight == height && covered >= least)
    split = snapshot_.FirstLargeChange(list, sameAtStart_, least);
  if (split < kLeastUnderlaidCommands || split >= list.commands.size()) split = 0;
  const size_t splitBefore = std::exchange(lastSplit_, split);
  // Kept: brought up to date where the commands under the split changed (a tile changing
  // under the overlay). New: only once the split held and what lies under it stayed the same
  // for two frames (what keeps changing under it, dots drifting, costs as much to bring up to
  // date and copy as to draw).
  std::optional<std::vector<RectF>> stale;
  if (split > 0 && underlaid_ == split && underlayW_ == width && underlayH_ == height)
    stale = snapshot_.ChangedAreasBefore(list, split);
  if (!stale && (split == 0 || split != splitBefore || sameAtStart_ < split || lastSameAtStart_ < split)) {
    underlaid_ = 0;
    underlayRedraw_.clear();
    drawer.DropUnderlay();
    return;
  }
  std::vector<RectF> parts{screen};
  if (stale) {
    stale->insert(stale->end(), underlayRedraw_.begin(), underlayRedraw_.end());
    parts = stale->empty() ? std::vector<RectF>{} : MergeAreas(std::move(*stale), screen);
  }
  underlaid_ = 0;
  underlayRedraw_.clear();
  SDL_Texture* underlay = drawer.Underlay(width, height);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  if (!underlay || SDL_SetRenderTarget(renderer, underlay) != 0) {
    drawer.DropUnderlay();
    return;
  }
  for (const RectF& a : parts) {
    const float x0 = std::floor(a.x), y0 = std::floor(a.y), x1 = std::ceil(a.xMax()), y1 = std::ceil(a.yMax());
    const RectF area{x0, y0, x1 - x0, y1 - y0};
    const SDL_Rect r{static_cast<int>(x0), height - static_cast<int>(y1), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    drawer.Clear(&r, 1, backdrop);
    drawer.Draw(list, height, &area, 0, split);
  }
  SDL_SetRenderTarget(renderer, previous);
  // Shapes copied near their place (still moving) are drawn there exactly the frame after.
  underlayRedraw_ = drawer.TakeApproximateAreas();
  underlaid_ = split;
  underlayW_ = width;
  underlayH_ = height;
}

void FramePainter::NoteApproximations(DrawListRenderer& drawer) {
  std::vector<RectF> areas = drawer.TakeApproximateAreas();
  redraw_.insert(redraw_.end(), areas.begin(), areas.end());
}

// Ahead of drawing (DrawAhead): a large plain shape is worked out a strip of rows at a time: drawn
// whole into a scratch texture clipped to the strip (clipped drawing covers the pixels drawing
// it whole covers), the strip read back, and kept as the same rectangles under the same key as
// ShapeOf keeps it.
struct DrawListRenderer::Preparing {
  std::vector<float> key;
  size_t hash = 0;
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  int w = 0, h = 0;
  int row = 0;  // the next row to work out
  SDL_Texture* scratch = nullptr;
  std::vector<uint32_t> pixels;
  std::vector<SDL_Rect> rects;
  std::vector<std::pair<int, int>> spans, above;
  std::vector<size_t> open;  // rects growing downwards, one per span of the last row
  ~Preparing() {
    if (scratch) SDL_DestroyTexture(scratch);
  }
};

namespace {
constexpr int kPreparedStripRows = 48;
}  // namespace

bool DrawListRenderer::Prepare(const DrawList& list, const DrawCommand& cmd, int targetHeight,
                               std::chrono::steady_clock::time_point until) {
  if (cmd.indexCount <= 0 || (cmd.clipped && (cmd.clip.width <= 0 || cmd.clip.height <= 0))) return true;
  const float h = static_cast<float>(targetHeight);
  if (cmd.kind == DrawCommand::Kind::TextLine) {
    TextureOf(cmd, list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(cmd.firstIndex)])].color);
    return true;
  }
  SDL_Texture* texture = nullptr;
  if (cmd.picture && !(texture = TextureOf(cmd.picture))) return true;
  SDL_FRect dst;
  Color color;
  if (UprightQuad(list, cmd, h, dst, color)) {
    const int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
    const bool white = Channel(color.r) == 255 && Channel(color.g) == 255 && Channel(color.b) == 255;
    if (texture && white && (iw != cmd.picture->width() || ih != cmd.picture->height()))
      ScaledPicture(cmd.picture, texture, iw, ih, SDL_Color{255, 255, 255, 255}, nullptr);
    return true;
  }
  if (texture || !cacheShapes_ || !canTarget_ || shapeLimit_ == 0) return true;
  // The shape's key as ShapeOf makes it for a shape of one plain colour where it stands.
  const std::optional<ShapeExtent> extent = ExtentOf(list, cmd, h);
  if (!extent) return true;
  const int lo = extent->lo, hi = extent->hi, w = extent->w, ht = extent->h;
  if (w * ht < kLeastCopiedMovingArea) return true;
  if (static_cast<size_t>(w) * static_cast<size_t>(ht) * 4 > shapeLimit_ / 4) return true;
  const Color c0 = list.vertices[static_cast<size_t>(lo)].color;
  for (int v = lo + 1; v <= hi; ++v) {
    const Color c = list.vertices[static_cast<size_t>(v)].color;
    if (Channel(c.r) != Channel(c0.r) || Channel(c.g) != Channel(c0.g) || Channel(c.b) != Channel(c0.b) ||
        Channel(c.a) != Channel(c0.a))
      return true;
  }
  if (Channel(c0.a) == 0) return true;
  std::vector<float> key;
  const size_t hash = MakeShapeKey(key, list, cmd, *extent, h, 0, 0, false, [](const DrawVertex&) { return 0xFFFFFFFFu; });
  if (auto found = shapes_.find(hash); found != shapes_.end())
    for (ShapeEntry& e : found->second)
      if (SameWords(e.key, key) && !e.picture) {
        e.lastUsed = frame_;
        return true;
      }
  Preparing* job = preparing_.get();
  if (!job || job->hash != hash || !SameWords(job->key, key)) {
    preparing_ = std::make_shared<Preparing>();
    job = preparing_.get();
    job->key = std::move(key);
    job->hash = hash;
    job->w = w;
    job->h = ht;
    for (int v = lo; v <= hi; ++v) {
      const size_t at = 6 + static_cast<size_t>(v - lo) * 5;
      job->verts.push_back(SDL_Vertex{SDL_FPoint{job->key[at], job->key[at + 1]}, SDL_Color{255, 255, 255, 255},
                                      SDL_FPoint{job->key[at + 2], job->key[at + 3]}});
    }
    for (int i = 0; i < cmd.indexCount; ++i)
      job->idx.push_back(list.indices[static_cast<size_t>(cmd.firstIndex + i)] - lo);
    SnapUprightRectangles(job->verts, job->idx);
  }
  for (bool firstStrip = true; job->row < job->h; firstStrip = false) {
    if (!firstStrip && std::chrono::steady_clock::now() >= until) return false;
    if (!job->scratch) {
      job->scratch = SDL_CreateTexture(renderer_, kCanvasFormat, SDL_TEXTUREACCESS_TARGET, job->w, job->h);
      SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
      Flush();
      if (!job->scratch || SDL_SetRenderTarget(renderer_, job->scratch) != 0) {
        preparing_.reset();
        return true;
      }
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      SDL_SetRenderTarget(renderer_, previous);
      clipKnown_ = false;
      continue;  // making and clearing it touches every pixel: enough for one call
    }
    const int rows = std::min(kPreparedStripRows, job->h - job->row);
    Flush();
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, job->scratch) != 0) {
      preparing_.reset();
      return true;
    }
    const SDL_Rect part{0, job->row, job->w, rows};
    SDL_RenderSetClipRect(renderer_, &part);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, job->verts.data(), static_cast<int>(job->verts.size()), job->idx.data(),
                       static_cast<int>(job->idx.size()));
    job->pixels.resize(static_cast<size_t>(job->w) * static_cast<size_t>(rows));
    const bool read = SDL_RenderReadPixels(renderer_, &part, kCanvasFormat, job->pixels.data(), job->w * 4) == 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
    clipKnown_ = false;
    if (!read) {
      preparing_.reset();
      return true;
    }
    // Row by row as ShapeOf does it: rows alike are one rectangle.
    for (int r = 0; r < rows; ++r) {
      const uint32_t* line = job->pixels.data() + static_cast<size_t>(r) * static_cast<size_t>(job->w);
      job->spans.clear();
      for (int x = 0; x < job->w;) {
        if ((line[x] >> 24) == 0) {
          ++x;
          continue;
        }
        int end = x;
        while (end < job->w && (line[end] >> 24) != 0) ++end;
        job->spans.emplace_back(x, end);
        x = end;
      }
      if (job->spans == job->above) {
        for (size_t i : job->open) ++job->rects[i].h;
        continue;
      }
      job->open.clear();
      for (auto [from, to] : job->spans) {
        job->open.push_back(job->rects.size());
        job->rects.push_back({from, job->row + r, to - from, 1});
      }
      job->above = job->spans;
    }
    job->row += rows;
    if (job->rects.size() > 4096) {  // kept as a texture by ShapeOf instead, when drawn
      preparing_.reset();
      return true;
    }
  }
  ShapeEntry entry;
  entry.key = std::move(job->key);
  entry.rects = std::move(job->rects);
  entry.w = job->w;
  entry.h = job->h;
  entry.bytes = entry.rects.size() * sizeof(SDL_Rect) + 64;
  entry.lastUsed = frame_;
  shapeBytes_ += entry.bytes;
  ++shapesDrawn_;
  shapes_[job->hash].push_back(std::move(entry));
  preparing_.reset();
  return true;
}

}  // namespace engine::sdl
