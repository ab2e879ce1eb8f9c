#pragma once
// The Traditional Chinese font opened with SDL2_ttf at the pixel sizes drawing asks for, and a
// text measurer backed by it (so layout measures what drawing renders).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backends/sdl/font_lookup.h"
#include "engine/core/text.h"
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
  // next call. Opening the face costs milliseconds and each open face holds a couple of megabytes
  // of its tables, so a few faces per weight are kept and set to the size asked for
  // (`TTF_SetFontSize`, microseconds, the same glyphs as a face opened at that size): the one set
  // to it already, else a face not open yet (up to kFacesPerWeight), else the one used least
  // recently.
  TTF_Font* At(int pixels, bool bold);
  static constexpr size_t kFacesPerWeight = 3;
  static constexpr size_t kMostOpenFonts = 2 * kFacesPerWeight;
  // A font for measuring at a pixel size: the open one of that size when there is one, else one
  // font kept for measuring and set to the size (a label fitting its box tries many sizes it
  // never draws at; setting a drawing face to each would push out the sizes drawn). Gives the
  // same metrics as At. Valid until the next call.
  TTF_Font* ForMeasuring(int pixels, bool bold);
  const FontFace& regularFace() const { return regular_; }
  // The face a weight is drawn from (bold without a real bold face: the regular one, emboldened).
  const FontFace& FaceFor(bool bold) const { return bold && boldFace_ ? *boldFace_ : regular_; }
  // True when a real bold face was found (otherwise bold is drawn by emboldening the regular one).
  bool hasBoldFace() const { return boldFace_.has_value(); }
  // Drawing faces open now, and faces opened so far (drawing and measuring; for tests).
  size_t openFonts() const { return open_.size(); }
  size_t facesOpened() const { return facesOpened_; }

 private:
  FontSet(FontFace regular, std::optional<FontFace> bold) : regular_(std::move(regular)), boldFace_(std::move(bold)) {}
  FontFace regular_;
  std::optional<FontFace> boldFace_;
  struct OpenFont {
    TTF_Font* font = nullptr;
    int pixels = 0;  // the size it is set to
    bool bold = false;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Open(int pixels, bool bold);
  std::vector<OpenFont> open_;
  TTF_Font* measuring_[2] = {nullptr, nullptr};  // regular, bold
  int measuringPixels_[2] = {0, 0};              // the size each is set to
  uint64_t uses_ = 0;
  size_t facesOpened_ = 0;
};

// Measured lines are kept by text and pixel size (a label fitting its box, a list laid out again
// for each search, a layout built ahead measure the same lines again): the most recent few
// thousand, in two generations (a line found in the older one moves to the newer; when the newer
// is full the older is dropped).
class TtfTextMeasurer : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(std::shared_ptr<FontSet> fonts) : fonts_(std::move(fonts)) {}
  Vec2 MeasureLine(TextView text, float fontSize) override { return Measure(text, fontSize, false); }
  Vec2 MeasureBoldLine(TextView text, float fontSize) override { return Measure(text, fontSize, true); }
  float LineHeight(float fontSize) override;
  static constexpr size_t kKeptPerGeneration = 4096;
  // Lines measured with the font, not found kept (for tests).
  size_t linesMeasured() const { return measured_; }

 private:
  Vec2 Measure(TextView text, float fontSize, bool bold);
  struct Key {
    Text text;
    int pixels;  // negative in the bold face
  };
  struct KeyView {
    TextView text;
    int pixels;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const { return std::hash<TextView>{}(k.text) ^ (static_cast<size_t>(k.pixels) * 0x9E3779B97F4A7C15ull); }
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.pixels}); }
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.text, k.pixels}; }
    static KeyView View(const KeyView& k) { return k; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = View(a), y = View(b);
      return x.pixels == y.pixels && x.text == y.text;
    }
  };
  using Lines = std::unordered_map<Key, std::pair<int, int>, KeyHash, KeyEqual>;
  std::shared_ptr<FontSet> fonts_;
  Lines lines_[2];  // the newer generation is lines_[newer_]
  int newer_ = 0;
  size_t measured_ = 0;
  std::unordered_map<int, int> heights_;  // TTF_FontHeight by pixel size
};

}  // namespace engine::sdl
