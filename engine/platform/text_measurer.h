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
  virtual float LineHeight(float fontSize) { return fontSize * 1.3f; }
};

class EstimateTextMeasurer : public TextMeasurer {
 public:
  Vec2 MeasureLine(TextView text, float fontSize) override;
};

}  // namespace engine
