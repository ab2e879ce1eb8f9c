#pragma once
// Measures text for layout. The headless runtime uses an estimate (CJK characters one em
// wide, Latin about half); the window backend installs a measurer backed by the real font.
#include "engine/core/math.h"
#include "engine/core/text.h"

namespace engine {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width and height of a single line of `text` at `fontSize` (pixels in reference units).
  virtual Vec2 MeasureLine(TextView text, float fontSize) = 0;
  // The same in the bold face, which is wider than the regular one; a measurer without a bold
  // face measures the regular one.
  virtual Vec2 MeasureBoldLine(TextView text, float fontSize) { return MeasureLine(text, fontSize); }
  virtual float LineHeight(float fontSize) { return fontSize * 1.3f; }
};

// Measures bold lines through another measurer, for laying out a bold label with the functions
// that take a measurer (line breaking, fitting a box).
class BoldTextMeasurer final : public TextMeasurer {
 public:
  explicit BoldTextMeasurer(TextMeasurer& measurer) : measurer_(measurer) {}
  Vec2 MeasureLine(TextView text, float fontSize) override { return measurer_.MeasureBoldLine(text, fontSize); }
  Vec2 MeasureBoldLine(TextView text, float fontSize) override { return measurer_.MeasureBoldLine(text, fontSize); }
  float LineHeight(float fontSize) override { return measurer_.LineHeight(fontSize); }

 private:
  TextMeasurer& measurer_;
};

class EstimateTextMeasurer : public TextMeasurer {
 public:
  Vec2 MeasureLine(TextView text, float fontSize) override;
};

}  // namespace engine
