#pragma once
// The player's reading aids, shared by every game: high contrast and larger text. Both are
// stored in the settings ("HighContrast", "LargeText": 1 on, 0 off) and apply to every scene at
// once, because the draw pass reads them: larger text grows each label up to kLargeTextScale as
// far as its rectangle allows (a label never overflows what it fitted before), and high contrast
// draws text black or white and dark plates darker.
#include "engine/core/math.h"

namespace engine {

class Runtime;
struct DrawList;

inline constexpr const char* kHighContrastKey = "HighContrast";
inline constexpr const char* kLargeTextKey = "LargeText";
inline constexpr float kLargeTextScale = 1.25f;

struct AccessibilityOptions {
  bool highContrast = false;
  bool largeText = false;
};

// The options for this run, read from the settings on first use.
const AccessibilityOptions& Accessibility(Runtime& runtime);
// The options as the draw pass sees them (defaults before anything read them).
AccessibilityOptions AccessibilityOf(const Runtime& runtime);
// Changes an option and stores it at once.
void SetHighContrast(Runtime& runtime, bool on);
void SetLargeText(Runtime& runtime, bool on);

// The colour a text line is drawn in under high contrast: black or white, whichever is nearer
// the line's own lightness, so light-on-dark and dark-on-light both keep their sense.
Color HighContrastText(Color c);
// A fill under high contrast: a dark one darker (under white text), a light one as it is;
// alpha raised on see-through panels so what lies behind them does not muddy the text on them.
Color HighContrastFill(Color c);
// Applies both to a built list (pictures keep their own colours, only their tint is pushed).
void ApplyHighContrast(DrawList& list);

}  // namespace engine
