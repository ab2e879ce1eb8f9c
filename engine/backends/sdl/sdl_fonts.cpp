/*
 * Finds and opens the Traditional Chinese faces, keeps a few open by changing their sizes, and
 * measures text lines with them. FontSet::Shared makes the one set; At serves drawing and
 * ForMeasuring serves layout, both opening faces through Open. TtfTextMeasurer rounds a font size
 * to whole pixels, looks in its two generations of kept lines, and only on a miss asks SDL_ttf.
 * Font pointers belong to the set, and a later call may resize or close the face behind one.
 */
#include "engine/backends/sdl/sdl_fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::sdl {

std::shared_ptr<FontSet> FontSet::Shared() {
  // Kept for the whole run: opening the collection and asking fontconfig is not cheap.
  static std::shared_ptr<FontSet> shared;
  // A failure is remembered too, so later calls return null at once without searching or logging
  // again.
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
  // Opening one size proves the face usable before the set is shared; on failure the local pointer
  // drops the set.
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
  for (OpenFont& open : open_) TTF_CloseFont(open.font);
  for (TTF_Font* f : measuring_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* FontSet::Open(int pixels, bool bold) {
  const FontFace& face = FaceFor(bold);
  TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixels, face.index);
  if (!font) {
    Log::Error("[Fonts] Cannot open " + face.file + " face " + std::to_string(face.index) + ": " + TTF_GetError());
    return nullptr;
  }
  ++facesOpened_;
  if (bold && !boldFace_) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

TTF_Font* FontSet::ForMeasuring(int pixels, bool bold) {
  pixels = std::clamp(pixels, 1, 512);
  // A size found here leaves lastUsed alone, so measuring with a drawing face does not keep it
  // from being the next one resized.
  for (const OpenFont& open : open_)
    if (open.pixels == pixels && open.bold == bold) return open.font;
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
  TTF_Font*& font = measuring_[bold ? 1 : 0];
  int& fontPixels = measuringPixels_[bold ? 1 : 0];
  if (font && fontPixels == pixels) return font;  // setting a size again empties its glyph cache
  if (!font) {
    font = Open(pixels, bold);
    if (!font) return At(pixels, bold);
    fontPixels = pixels;
    return font;
  }
  if (TTF_SetFontSize(font, pixels) == 0) {
    fontPixels = pixels;
    return font;
  }
  // Clamped sizes start at 1, so 0 matches no request and the next call sets the size again.
  fontPixels = 0;
#endif
  return At(pixels, bold);
}

TTF_Font* FontSet::At(int pixels, bool bold) {
  pixels = std::clamp(pixels, 1, 512);
  ++uses_;
  OpenFont* oldest = nullptr;
  size_t ofWeight = 0;
  for (OpenFont& open : open_) {
    if (open.bold != bold) continue;
    if (open.pixels == pixels) {
      open.lastUsed = uses_;
      return open.font;
    }
    ++ofWeight;
    if (!oldest || open.lastUsed < oldest->lastUsed) oldest = &open;
  }
#if SDL_TTF_VERSION_ATLEAST(2, 0, 18)
  if (oldest && ofWeight >= kFacesPerWeight && TTF_SetFontSize(oldest->font, pixels) == 0) {
    oldest->pixels = pixels;
    oldest->lastUsed = uses_;
    return oldest->font;
  }
#endif
  if (oldest && ofWeight >= kFacesPerWeight) {
    // No resizing: the least recently used size makes room.
    TTF_CloseFont(oldest->font);
    open_.erase(open_.begin() + (oldest - open_.data()));
  }
  TTF_Font* font = Open(pixels, bold);
  if (!font) return nullptr;
  open_.push_back({font, pixels, bold, uses_});
  return font;
}

Vec2 TtfTextMeasurer::Measure(TextView text, float fontSize, bool bold) {
  const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  if (text.empty()) return {0, LineHeight(fontSize)};
  // Sizes that round alike share one kept line: 37.2 measures at 37 pixels and the result is
  // scaled by 37.2 / 37.
  const float scale = fontSize / static_cast<float>(px);
  const KeyView key{text, bold ? -px : px};
  Lines& newer = lines_[newer_];
  auto it = newer.find(key);
  if (it == newer.end()) {
    Lines& older = lines_[1 - newer_];
    std::pair<int, int> size;
    if (auto old = older.find(key); old != older.end()) {
      size = old->second;
    } else {
      TTF_Font* font = fonts_->ForMeasuring(px, bold);
      if (!font) return {0, LineHeight(fontSize)};
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, ToUtf8(text).c_str(), &w, &h) != 0) return {0, LineHeight(fontSize)};
      ++measured_;
      size = {w, h};
    }
    // When the newer generation holds 4096 lines, the older one is emptied and becomes the newer.
    // `size` was copied out first because the line may have been found in the map cleared here,
    // and lines_[newer_] is read afresh because `newer` now names the older generation.
    if (newer.size() >= kKeptPerGeneration) {
      newer_ = 1 - newer_;
      lines_[newer_].clear();
    }
    it = lines_[newer_].emplace(Key{Text(text), key.pixels}, size).first;
  }
  return {static_cast<float>(it->second.first) * scale, static_cast<float>(it->second.second) * scale};
}

float TtfTextMeasurer::LineHeight(float fontSize) {
  const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  auto it = heights_.find(px);
  if (it == heights_.end()) {
    TTF_Font* font = fonts_->ForMeasuring(px, false);
    // The estimate is not kept, so a later call tries the font again.
    if (!font) return fontSize * 1.3f;
    it = heights_.emplace(px, TTF_FontHeight(font)).first;
  }
  return static_cast<float>(it->second) * fontSize / static_cast<float>(px);
}

}  // namespace engine::sdl
