#include "engine/platform/text_measurer.h"

namespace engine {

Vec2 EstimateTextMeasurer::MeasureLine(TextView text, float fontSize) {
  float w = 0;
  for (char16_t c : text) {
    if (c >= 0xDC00 && c <= 0xDFFF) continue;  // second half of a pair
    w += (c < 0x2E80) ? fontSize * 0.55f : fontSize;
  }
  return {w, LineHeight(fontSize)};
}

}  // namespace engine
