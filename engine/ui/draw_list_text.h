#pragma once
// Breaks a label's text into lines for drawing. Chinese text breaks between any two
// characters, Latin text at spaces; closing punctuation never starts a line and opening
// punctuation never ends one. Widths come from a TextMeasurer, so the lines fit the font
// that draws them.
#include <unordered_map>
#include <vector>

#include "engine/core/text.h"
#include "engine/platform/text_measurer.h"

namespace engine {

// Lines of `text` at `fontSize`; wraps at `maxWidth` when `wrap` and maxWidth > 0.
// Explicit line breaks ('\n') always break. A word wider than the whole line is cut.
std::vector<Text> BreakLines(TextMeasurer& measurer, TextView text, float fontSize, float maxWidth, bool wrap);

// Width of the widest line and the height of the block (lines × line height × spacing).
Vec2 MeasureLines(TextMeasurer& measurer, const std::vector<Text>& lines, float fontSize, float lineSpacing);

// The largest whole font size from `maxSize` down to `minSize` at which the text fits `box`
// (minSize when nothing fits).
float BestFitFontSize(TextMeasurer& measurer, TextView text, float maxSize, float minSize, float lineSpacing,
                      Vec2 box, bool wrap);
// Larger text: the largest size from `baseSize` up to `maxSize` at which the text still fits
// `box` in no more lines than at `baseSize` (growing never re-wraps a line); `baseSize` when none.
float GrownFontSize(TextMeasurer& measurer, TextView text, float baseSize, float maxSize, float lineSpacing, Vec2 box,
                    bool wrap);

// Remembers what another measurer said about each line and size until Clear: breaking a text,
// fitting it and placing its lines ask for the same widths again and again, and a real font's
// measuring (shaping, loading glyphs) costs far more than a look-up.
class MeasureMemo : public TextMeasurer {
 public:
  explicit MeasureMemo(TextMeasurer& measurer) : measurer_(measurer) {}
  Vec2 MeasureLine(TextView text, float fontSize) override { return Measure(text, fontSize, false); }
  Vec2 MeasureBoldLine(TextView text, float fontSize) override { return Measure(text, fontSize, true); }
  float LineHeight(float fontSize) override;
  void Clear() {
    lines_.clear();
    lineHeights_.clear();
  }
  size_t measured() const { return measured_; }  // asked of the measurer since made

 private:
  Vec2 Measure(TextView text, float fontSize, bool bold);
  struct Entry {
    Text text;
    float fontSize;
    bool bold;
    Vec2 size;
  };
  TextMeasurer& measurer_;
  std::unordered_multimap<size_t, Entry> lines_;  // by a hash of text and size
  std::unordered_map<float, float> lineHeights_;
  size_t measured_ = 0;
};

}  // namespace engine
