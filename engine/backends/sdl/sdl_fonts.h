#pragma once
// The Traditional Chinese font opened with SDL2_ttf at the pixel sizes drawing asks for, and a
// text measurer backed by it (so layout measures what drawing renders).
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/backends/sdl/font_lookup.h"
#include "engine/platform/text_measurer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class FontSet {
 public:
  // The process's font set, opened on first use and kept; null when no font could be opened
  // (logged).
  // Main thread only.
  static std::shared_ptr<FontSet> Shared();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // The font at a pixel size (clamped to 1..512); null only when opening fails. Valid until the
  // next call: each open size holds a couple of megabytes of the face's tables, so only the
  // sizes used most recently stay open (kMostOpenFonts).
  TTF_Font* At(int pixels, bool bold);
  static constexpr size_t kMostOpenFonts = 16;
  // A font for measuring at a pixel size: the open one of that size when there is one, else one
  // font kept for measuring and set to the size (a label fitting its box tries many sizes it
  // never draws at; opening each would cost milliseconds and push out the sizes drawn). Gives
  // the same metrics as At. Valid until the next call.
  TTF_Font* ForMeasuring(int pixels, bool bold);
  const FontFace& regularFace() const { return regular_; }
  // True when a real bold face was found (otherwise bold is drawn by emboldening the regular one).
  bool hasBoldFace() const { return boldFace_.has_value(); }
  // Fonts open now, one per pixel size and weight in use.
  size_t openFonts() const { return open_.size(); }

 private:
  FontSet(FontFace regular, std::optional<FontFace> bold) : regular_(std::move(regular)), boldFace_(std::move(bold)) {}
  FontFace regular_;
  std::optional<FontFace> boldFace_;
  struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastUsed = 0;
  };
  std::map<std::pair<int, bool>, OpenFont> open_;
  TTF_Font* measuring_[2] = {nullptr, nullptr};  // regular, bold
  int measuringPixels_[2] = {0, 0};              // the size each is set to
  uint64_t uses_ = 0;
};

class TtfTextMeasurer : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}
  Vec2 MeasureLine(TextView text, float fontSize) override;
  float LineHeight(float fontSize) override;

 private:
  std::shared_ptr<FontSet> fonts_;
};

}  // namespace engine::sdl
