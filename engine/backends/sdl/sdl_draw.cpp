#include "engine/backends/sdl/sdl_draw.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {
constexpr uint64_t kKeepUnusedTextFrames = 300;
constexpr size_t kMaxCachedTexts = 4000;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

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

size_t DrawListRenderer::TextKeyHash::operator()(const TextKeyView& k) const {
  size_t h = std::hash<TextView>{}(k.text);
  return h ^ (static_cast<size_t>(k.pixels) * 0x9E3779B97F4A7C15ull) ^ (k.bold ? 0x5bd1e995u : 0u) ^
         (static_cast<size_t>(k.rgb) << 20);
}

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

DrawListRenderer::~DrawListRenderer() {
  for (auto& [key, entry] : pictures_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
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
    entry.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width(), picture->height());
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
    SDL_UpdateTexture(entry.texture, nullptr, picture->pixels().data(), picture->width() * 4);
    entry.version = picture->version();
    ++pictureUploads_;
  }
  return entry.texture;
}

SDL_Texture* DrawListRenderer::TextureOf(const DrawCommand& line, Color color) {
  if (!fonts_) return nullptr;
  const SDL_Color ink{Channel(color.r), Channel(color.g), Channel(color.b), 255};
  const uint32_t rgb = (static_cast<uint32_t>(ink.r) << 16) | (static_cast<uint32_t>(ink.g) << 8) | ink.b;
  TextKeyView key{line.text, line.fontPixels, line.bold, rgb};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  TTF_Font* font = fonts_->At(line.fontPixels, line.bold);
  if (!font) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, ToUtf8(line.text).c_str(), ink);
  if (!surface) {
    Log::Warning(std::string("[Draw] Cannot render a text line: ") + TTF_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  ++textRenders_;
  texts_.emplace(TextKey{Text(line.text), line.fontPixels, line.bold, rgb}, TextTexture{texture, frame_});
  return texture;
}

void DrawListRenderer::SetClip(bool clipped, const RectF& c) {
  if (clipped == clipSet_ && (!clipped || c == clipNow_)) return;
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

void DrawListRenderer::Draw(const DrawList& list, int targetHeight) {
  ++frame_;
  targetHeight_ = targetHeight;
  batch_ = {};
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipSet_ = false;
  vertices_.clear();
  indices_.clear();
  const float h = static_cast<float>(targetHeight);
  for (const DrawCommand& cmd : list.commands) {
    if (cmd.indexCount <= 0) continue;
    if (cmd.clipped && (cmd.clip.width <= 0 || cmd.clip.height <= 0)) continue;
    SDL_Texture* texture = nullptr;
    const bool text = cmd.kind == DrawCommand::Kind::TextLine;
    if (text) {
      const DrawVertex& v0 = list.vertices[static_cast<size_t>(list.indices[static_cast<size_t>(cmd.firstIndex)])];
      if (!(texture = TextureOf(cmd, v0.color))) continue;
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
        SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
        SDL_SetTextureAlphaMod(texture, Channel(color.a));
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
        SDL_RenderFillRectF(renderer_, &dst);
      }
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
    if (old) SDL_DestroyTexture(entry.second.texture);
    return old;
  });
}

}  // namespace engine::sdl
