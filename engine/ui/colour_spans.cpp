/*
 * Strips colour tags from label text in one pass, recording the colour in force for each unit it
 * keeps. ParseColourSpans holds the open colours on a stack, and at each '<' it tries OpeningTag,
 * then the closing tag; whatever matches neither is copied as text.
 */
#include "engine/ui/colour_spans.h"

namespace engine {
namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "<color=#...>" at `at`: the colour and the tag's length.
std::optional<Color> OpeningTag(TextView text, size_t at, size_t& length) {
  static constexpr TextView kOpen = u"<color=#";
  if (text.substr(at, kOpen.size()) != kOpen) return std::nullopt;
  const size_t digits = at + kOpen.size();
  const size_t close = text.find(u'>', digits);
  if (close == TextView::npos) return std::nullopt;
  const size_t n = close - digits;
  if (n != 6 && n != 8) return std::nullopt;
  // Alpha starts at 1 because six digits fill only the first three parts.
  float parts[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    const int hi = HexDigit(text[digits + 2 * i]), lo = HexDigit(text[digits + 2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  length = close + 1 - at;
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

ColourSpans ParseColourSpans(TextView text) {
  static constexpr TextView kClose = u"</color>";
  ColourSpans out;
  std::vector<Color> open;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == u'<') {
      size_t length = 0;
      if (auto c = OpeningTag(text, i, length)) {
        open.push_back(*c);
        i += length;
        continue;
      }
      // With nothing open, a closing tag falls through and stays as text.
      if (!open.empty() && text.substr(i, kClose.size()) == kClose) {
        open.pop_back();
        i += kClose.size();
        continue;
      }
    }
    out.plain.push_back(text[i]);
    // Pushed together with the plain unit, so both lists keep the same length and share indices.
    out.colours.push_back(open.empty() ? std::nullopt : std::optional<Color>(open.back()));
    ++i;
  }
  return out;
}

}  // namespace engine
