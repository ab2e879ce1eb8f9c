#include "engine/ui/accessibility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/platform/settings_store.h"
#include "engine/ui/draw_list.h"

namespace engine {
namespace {
struct AccessibilityState {
  bool read = false;
  AccessibilityOptions options;
};

AccessibilityState& StateOf(Runtime& runtime) {
  AccessibilityState& s = runtime.State<AccessibilityState>();
  if (!s.read) {
    s.read = true;
    s.options.highContrast = runtime.settings().GetInt(kHighContrastKey, 0) != 0;
    s.options.largeText = runtime.settings().GetInt(kLargeTextKey, 0) != 0;
  }
  return s;
}

// Relative lightness of a colour (sRGB weights, straight from the channels).
float Lightness(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Darker(float v) { return v * 0.6f; }
}  // namespace

const AccessibilityOptions& Accessibility(Runtime& runtime) { return StateOf(runtime).options; }

AccessibilityOptions AccessibilityOf(const Runtime& runtime) {
  const AccessibilityState* s = runtime.FindState<AccessibilityState>();
  return s ? s->options : AccessibilityOptions{};
}

void SetHighContrast(Runtime& runtime, bool on) {
  StateOf(runtime).options.highContrast = on;
  runtime.settings().SetInt(kHighContrastKey, on ? 1 : 0);
  runtime.settings().Save();
}

void SetLargeText(Runtime& runtime, bool on) {
  StateOf(runtime).options.largeText = on;
  runtime.settings().SetInt(kLargeTextKey, on ? 1 : 0);
  runtime.settings().Save();
}

Color HighContrastText(Color c) {
  const float v = Lightness(c) >= 0.5f ? 1.f : 0.f;
  return {v, v, v, c.a > 0.35f ? 1.f : c.a};
}

Color HighContrastFill(Color c) {
  float a = c.a;
  if (a >= 0.5f && a < 1.f) a = std::min(1.f, a + 0.25f);
  // Dark plates go darker under their (now white) text; light ones keep their colour, so
  // light plates stay apart from a light page.
  if (Lightness(c) >= 0.5f) return {c.r, c.g, c.b, a};
  return {Darker(c.r), Darker(c.g), Darker(c.b), a};
}

void ApplyHighContrast(DrawList& list) {
  for (const DrawCommand& cmd : list.commands) {
    if (cmd.isFocusRing) continue;
    const bool text = cmd.kind == DrawCommand::Kind::TextLine;
    // The vertices a command uses: the indices it names (a command's vertices are its own).
    int lo = -1, hi = -1;
    for (int i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; ++i) {
      const int v = list.indices[static_cast<size_t>(i)];
      lo = lo < 0 ? v : std::min(lo, v);
      hi = std::max(hi, v);
    }
    for (int v = lo; v >= 0 && v <= hi; ++v) {
      Color& c = list.vertices[static_cast<size_t>(v)].color;
      c = text ? HighContrastText(c) : HighContrastFill(c);
    }
  }
}

}  // namespace engine
