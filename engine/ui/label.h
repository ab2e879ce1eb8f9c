#pragma once
// A text label.
#include "engine/core/text.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Label : public ComponentOf<Label, Graphic> {
 public:
  static constexpr const char* kTypeName = "Label";
  Label() { raycastTarget = false; }

  Text text;
  float fontSize = 40;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;           // wrap lines at the rectangle's width
  bool bestFit = false;       // shrink the font (down to minFontSize) until the text fits
  float minFontSize = 10;
  float lineSpacing = 1;
  // Reads "<color=#RRGGBBAA>...</color>" tags in the text as coloured spans (colour_spans.h).
  bool richText = false;

  void SetText(TextView t) { text = Text(t); }
  void SetText(std::string_view utf8) { text = ToUtf16(utf8); }
  std::string TextUtf8() const { return ToUtf8(text); }
  // What is drawn: the text without its colour tags when `richText`.
  Text ShownText() const;
  // Size the text would like at its font size (one line unless wrapping at `maxWidth` > 0).
  Vec2 PreferredSize(float maxWidth = 0) const;
  // Font size actually used in the current rectangle (best fit applied).
  float EffectiveFontSize() const;
};

}  // namespace engine
