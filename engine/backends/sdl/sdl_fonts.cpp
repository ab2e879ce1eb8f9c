#include "engine/backends/sdl/sdl_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::sdl {

std::shared_ptr<FontSet> FontSet::Shared() {
  // Kept for the whole run: opening the collection and asking fontconfig is not cheap.
  static std::shared_ptr<FontSet> shared;
  static bool failed = false;
  if (shared) return shared;
  if (failed) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("[Fonts] SDL_ttf did not start: ") + TTF_GetError());
    failed = true;
    return nullptr;
  }
  std::optional<FontFace> regular = FindTraditionalChineseFace(false);
  if (!regular) {
    failed = true;
    return nullptr;
  }
  std::optional<FontFace> bold = FindTraditionalChineseFace(true);
  // Only a bold face of the same family keeps the Traditional forms; otherwise embolden.
  if (bold && (bold->family != regular->family || bold->file == regular->file)) bold.reset();
  std::shared_ptr<FontSet> set(new FontSet(*regular, std::move(bold)));
  if (!set->At(32, false)) {
    failed = true;
    return nullptr;
  }
  Log::Info("[Fonts] Text in " + regular->family + " " + regular->style + " (" + regular->file + ", face " +
            std::to_string(regular->index) + ")");
  shared = set;
  return set;
}

FontSet::~FontSet() {
  for (auto& [key, open] : open_) TTF_CloseFont(open.font);
  for (TTF_Font* f : measuring_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* FontSet::ForMeasuring(int pixels, bool bold) {
  pixels = std::clamp(pixels, 1, 512);
  if (auto it = open_.find(std::make_pair(pixels, bold)); it != open_.end()) return it->second.font;
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
  TTF_Font*& font = measuring_[bold ? 1 : 0];
  int& fontPixels = measuringPixels_[bold ? 1 : 0];
  if (font && fontPixels == pixels) return font;  // setting a size again empties its glyph cache
  if (!font) {
    const FontFace& face = bold && boldFace_ ? *boldFace_ : regular_;
    font = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
    if (!font) return At(pixels, bold);
    if (bold && !boldFace_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fontPixels = pixels;
    return font;
  }
  if (TTF_SetFontSize(font, pixels) == 0) {
    fontPixels = pixels;
    return font;
  }
  fontPixels = 0;
#endif
  return At(pixels, bold);
}

TTF_Font* FontSet::At(int pixels, bool bold) {
  pixels = std::clamp(pixels, 1, 512);
  auto key = std::make_pair(pixels, bold);
  ++uses_;
  if (auto it = open_.find(key); it != open_.end()) {
    it->second.lastUsed = uses_;
    return it->second.font;
  }
  if (open_.size() >= kMostOpenFonts) {
    auto oldest = std::min_element(open_.begin(), open_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
  }
  const FontFace& face = bold && boldFace_ ? *boldFace_ : regular_;
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
  if (!font) {
    Log::Error("[Fonts] Cannot open " + face.file + " face " + std::to_string(face.index) + ": " + TTF_GetError());
    return nullptr;
  }
  if (bold && !boldFace_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  open_[key] = {font, uses_};
  return font;
}

Vec2 TtfTextMeasurer::MeasureLine(TextView text, float fontSize) {
  const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  if (text.empty()) return {0, LineHeight(fontSize)};
  TTF_Font* font = fonts_->ForMeasuring(px, false);
  if (!font) return {0, LineHeight(fontSize)};
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, ToUtf8(text).c_str(), &w, &h) != 0) return {0, LineHeight(fontSize)};
  const float scale = fontSize / static_cast<float>(px);
  return {static_cast<float>(w) * scale, static_cast<float>(h) * scale};
}

float TtfTextMeasurer::LineHeight(float fontSize) {
  const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  TTF_Font* font = fonts_->ForMeasuring(px, false);
  if (!font) return fontSize * 1.3f;
  return static_cast<float>(TTF_FontHeight(font)) * fontSize / static_cast<float>(px);
}

}  // namespace engine::sdl
