#include "engine/ui/label.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {
// Size of `text` laid out at `fontSize`, wrapping at `maxWidth` when > 0.
Vec2 Measure(TextMeasurer& m, TextView text, float fontSize, float lineSpacing, float maxWidth) {
  float lineH = m.LineHeight(fontSize) * lineSpacing;
  float widest = 0;
  int lines = 0;
  for (const Text& para : Split(text, u'\n')) {
    Vec2 s = m.MeasureLine(para, fontSize);
    if (maxWidth > 0 && s.x > maxWidth) {
      lines += static_cast<int>(s.x / maxWidth) + 1;
      widest = std::max(widest, maxWidth);
    } else {
      lines += 1;
      widest = std::max(widest, s.x);
    }
  }
  return {widest, lines * lineH};
}
}  // namespace

Vec2 Label::PreferredSize(float maxWidth) const {
  if (!objectPtr()) return {};
  return Measure(runtime().textMeasurer(), text, fontSize, lineSpacing, wrap ? maxWidth : 0);
}

float Label::EffectiveFontSize() const {
  if (!bestFit || !objectPtr()) return fontSize;
  Vec2 box = rect().size();
  TextMeasurer& m = runtime().textMeasurer();
  float size = fontSize;
  while (size > minFontSize) {
    Vec2 s = Measure(m, text, size, lineSpacing, wrap ? box.x : 0);
    if (s.x <= box.x + 0.5f && s.y <= box.y + 0.5f) break;
    size -= 1;
  }
  return std::max(size, minFontSize);
}

}  // namespace engine
