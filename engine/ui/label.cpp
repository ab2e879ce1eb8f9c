#include "engine/ui/label.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/colour_spans.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/draw_list_text.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {
// Size of `text` laid out at `fontSize`, wrapping at `maxWidth` when > 0: broken into lines
// the way the draw pass breaks them, so layouts make room for what is drawn.
Vec2 Measure(TextMeasurer& m, TextView text, float fontSize, float lineSpacing, float maxWidth) {
  return MeasureLines(m, BreakLines(m, text, fontSize, maxWidth, maxWidth > 0), fontSize, lineSpacing);
}
}  // namespace

Text Label::ShownText() const { return richText ? ParseColourSpans(text).plain : text; }

Vec2 Label::PreferredSize(float maxWidth) const {
  if (!objectPtr()) return {};
  // Larger text asks its layout for room for the grown text.
  const float scale = AccessibilityOf(runtime()).largeText ? kLargeTextScale : 1.f;
  BoldTextMeasurer boldMeasurer(runtime().textMeasurer());
  TextMeasurer& m = bold ? static_cast<TextMeasurer&>(boldMeasurer) : runtime().textMeasurer();
  return Measure(m, ShownText(), fontSize * scale, lineSpacing, wrap ? maxWidth : 0);
}

float Label::EffectiveFontSize() const {
  if (!objectPtr()) return fontSize;
  Vec2 box = rect().size();
  BoldTextMeasurer boldMeasurer(runtime().textMeasurer());
  TextMeasurer& m = bold ? static_cast<TextMeasurer&>(boldMeasurer) : runtime().textMeasurer();
  const Text shown = ShownText();
  if (AccessibilityOf(runtime()).largeText) {
    // As the draw pass does: grown as far as the box allows, then best fit below that.
    float grown = GrownFontSize(m, shown, fontSize, fontSize * kLargeTextScale, lineSpacing, box, wrap);
    if (grown > fontSize || !bestFit) return grown;
  }
  if (!bestFit) return fontSize;
  float size = fontSize;
  while (size > minFontSize) {
    Vec2 s = Measure(m, shown, size, lineSpacing, wrap ? box.x : 0);
    if (s.x <= box.x + 0.5f && s.y <= box.y + 0.5f) break;
    size -= 1;
  }
  return std::max(size, minFontSize);
}

}  // namespace engine
