/*
 * Turns a label's text into lines and finds font sizes at which those lines fit a box. BreakLines
 * splits at line feeds and hands a paragraph that is too wide to BreakParagraph, which fills lines
 * greedily from the pieces Units makes and then lets AvoidLoneLastCharacter repair the ending.
 * BestFitFontSize and GrownFontSize break and measure the text again at each size LargestFitting
 * tries. MeasureMemo can stand in for the measurer, so widths repeated across these passes come
 * from its tables.
 */
#include "engine/ui/draw_list_text.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
// The surrogate range counts as CJK, so a character stored as two code units breaks on both sides
// as a Chinese one does.
bool IsCjk(char16_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xD800 && c <= 0xDFFF);
}
// Never at the start of a line.
bool IsClosing(char16_t c) {
  return std::u16string_view(u"，。、！？；：」』）》〉】〕,.!?;:)]}…—％%”’").find(c) != std::u16string_view::npos;
}
// Never at the end of a line.
bool IsOpening(char16_t c) { return std::u16string_view(u"「『（《〈【〔([{“‘").find(c) != std::u16string_view::npos; }

struct Unit {
  Text text;
  bool space = false;
};

// Splits a paragraph into pieces that stay together on a line.
std::vector<Unit> Units(TextView para) {
  std::vector<Unit> raw;
  for (size_t i = 0; i < para.size();) {
    char16_t c = para[i];
    size_t len = IsHighSurrogate(c) && i + 1 < para.size() ? 2 : 1;
    // Tested before IsCjk, whose range also contains the wide space U+3000.
    if (IsSpace(c)) {
      raw.push_back({Text(para.substr(i, 1)), true});
    } else if (IsCjk(c) || IsClosing(c) || IsOpening(c)) {
      raw.push_back({Text(para.substr(i, len)), false});
    } else {
      // The character at i has failed all four tests, so the run holds at least one character and
      // the outer loop moves on.
      size_t j = i;
      while (j < para.size() && !IsSpace(para[j]) && !IsCjk(para[j]) && !IsClosing(para[j]) && !IsOpening(para[j])) ++j;
      len = j - i;
      raw.push_back({Text(para.substr(i, len)), false});
    }
    i += len;
  }
  // Closing marks join the piece before them; opening marks join the piece after them.
  std::vector<Unit> out;
  bool glueNext = false;
  for (Unit& u : raw) {
    // "「畫蛇添足」" becomes 「畫, 蛇, 添, 足」. A space blocks gluing on either side, so a closing mark after
    // a space starts a piece of its own.
    if (!u.space && !out.empty() && !out.back().space && (glueNext || IsClosing(u.text.front()))) {
      out.back().text += u.text;
    } else {
      out.push_back(std::move(u));
    }
    // Read from the end of the joined piece, so several opening marks in a row all stay with the
    // text after them.
    glueNext = !out.back().space && IsOpening(out.back().text.back());
  }
  return out;
}

float Width(TextMeasurer& m, TextView t, float fontSize) { return t.empty() ? 0.f : m.MeasureLine(t, fontSize).x; }

// Cuts a piece wider than a line into lines of whole characters.
void CutInto(TextMeasurer& m, TextView piece, float fontSize, float maxWidth, std::vector<Text>& lines, Text& line) {
  for (size_t i = 0; i < piece.size();) {
    size_t len = IsHighSurrogate(piece[i]) && i + 1 < piece.size() ? 2 : 1;
    Text candidate = line + Text(piece.substr(i, len));
    // An empty line takes its character even when that alone is too wide; otherwise an empty line
    // would be added. With characters 10 wide and maxWidth 35, each full line gets three. The
    // remainder stays in `line` for the pieces that follow.
    if (!line.empty() && Width(m, candidate, fontSize) > maxWidth) {
      lines.push_back(std::move(line));
      line = Text(piece.substr(i, len));
    } else {
      line = std::move(candidate);
    }
    i += len;
  }
}

// One character (with any closing marks after it) left alone on the last line of a wrapped
// paragraph takes the last character of the line before, when that line keeps two pieces or more.
void AvoidLoneLastCharacter(TextMeasurer& m, float fontSize, float maxWidth, std::vector<Text>& lines, size_t first) {
  // `first` is the index of this paragraph's first line, so a character is never taken from an
  // earlier paragraph.
  if (lines.size() < first + 2) return;
  Text& last = lines.back();
  Text& before = lines[lines.size() - 2];
  const std::vector<Unit> lastUnits = Units(last);
  if (lastUnits.size() != 1 || !IsCjk(lastUnits.front().text.front())) return;
  size_t characters = 0;
  // Closing marks and second halves of surrogate pairs are not counted: "足。" is one character.
  for (size_t i = 0; i < last.size(); ++i)
    if (!IsClosing(last[i]) && !(i > 0 && IsHighSurrogate(last[i - 1]))) ++characters;
  if (characters != 1) return;
  const std::vector<Unit> beforeUnits = Units(before);
  // Taking one of only two pieces would leave the other alone, so 一二 / 三 stays as it is.
  if (beforeUnits.size() < 3) return;
  const Unit& moved = beforeUnits.back();
  if (moved.space || !(IsCjk(moved.text.front()) || IsOpening(moved.text.front()))) return;
  Text joined = moved.text + last;
  if (Width(m, joined, fontSize) > maxWidth) return;
  // `moved` belongs to a copy made by Units, so shrinking `before` does not touch it. At width 40,
  // 一二三四 / 五 becomes 一二三 / 四五. Spaces bared at the new end go too.
  before.resize(before.size() - moved.text.size());
  while (!before.empty() && IsSpace(before.back())) before.pop_back();
  last = std::move(joined);
}

void BreakParagraph(TextMeasurer& m, TextView para, float fontSize, float maxWidth, std::vector<Text>& lines) {
  const size_t first = lines.size();
  Text line, spaces;
  for (Unit& u : Units(para)) {
    if (u.space) {
      // Spaces wait here until a piece follows on the same line, so those at the start of the
      // paragraph or at a break are dropped.
      if (!line.empty()) spaces += u.text;
      continue;
    }
    // The whole line is measured again rather than adding up widths of pieces, so the result is
    // what the measurer says of the finished line.
    Text candidate = line + spaces + u.text;
    if (Width(m, candidate, fontSize) <= maxWidth) {
      line = std::move(candidate);
    } else if (line.empty()) {
      CutInto(m, u.text, fontSize, maxWidth, lines, line);
    } else {
      lines.push_back(std::move(line));
      // A moved-from string has an unspecified value, and CutInto reads `line` first.
      line.clear();
      if (Width(m, u.text, fontSize) <= maxWidth)
        line = std::move(u.text);
      else
        CutInto(m, u.text, fontSize, maxWidth, lines, line);
    }
    spaces.clear();
  }
  // Added even when empty, so a paragraph of spaces alone still takes up one line.
  lines.push_back(std::move(line));
  AvoidLoneLastCharacter(m, fontSize, maxWidth, lines, first);
}

}  // namespace

std::vector<Text> BreakLines(TextMeasurer& m, TextView text, float fontSize, float maxWidth, bool wrap) {
  std::vector<Text> lines;
  for (Text& para : Split(text, u'\n')) {
    // Lets "\r\n" endings break like "\n" without leaving a stray character to measure.
    if (!para.empty() && para.back() == u'\r') para.pop_back();
    if (!wrap || maxWidth <= 0 || Width(m, para, fontSize) <= maxWidth)
      lines.push_back(std::move(para));
    else
      BreakParagraph(m, para, fontSize, maxWidth, lines);
  }
  return lines;
}

Vec2 MeasureLines(TextMeasurer& m, const std::vector<Text>& lines, float fontSize, float lineSpacing) {
  float widest = 0;
  for (const Text& l : lines) widest = std::max(widest, Width(m, l, fontSize));
  // Spacing scales every line, the last included: 3 lines of height 20 at spacing 1.5 give 90.
  return {widest, static_cast<float>(lines.size()) * m.LineHeight(fontSize) * lineSpacing};
}

namespace {
// The largest whole size from `low` up to `high` that `fits` (fit only grows worse with size),
// `high` itself when it fits, `fallback` when `low` does not.
template <typename Fits>
float LargestFitting(float low, float high, float fallback, const Fits& fits) {
  // Tried first because `high` need not be whole: 33.5 is returned as it is when it fits, and
  // otherwise 33 is the largest candidate.
  if (fits(high)) return high;
  // Keep fits(lo) and !fits(hi) while closing in.
  int lo = static_cast<int>(std::ceil(low));
  int hi = static_cast<int>(std::ceil(high));
  // No whole size may lie between the ends: 16.2 and 16.8 both round up to 17, which gives
  // `fallback`.
  if (lo >= hi || !fits(static_cast<float>(lo))) return fallback;
  // From 10 to 40 with 23 the largest that fits, the sizes tried are 25, 17, 21, 23 and 24.
  while (lo < hi - 1) {
    const int mid = (lo + hi) / 2;
    if (fits(static_cast<float>(mid)))
      lo = mid;
    else
      hi = mid;
  }
  return static_cast<float>(lo);
}
}  // namespace

float BestFitFontSize(TextMeasurer& m, TextView text, float maxSize, float minSize, float lineSpacing, Vec2 box,
                      bool wrap) {
  return LargestFitting(minSize, maxSize, minSize, [&](float size) {
    // BreakLines gives a line at least: when one line is too tall already, no width needs measuring.
    if (m.LineHeight(size) * lineSpacing > box.y + 0.5f) return false;
    const Vec2 s = MeasureLines(m, BreakLines(m, text, size, box.x, wrap), size, lineSpacing);
    return s.x <= box.x + 0.5f && s.y <= box.y + 0.5f;
  });
}

float GrownFontSize(TextMeasurer& m, TextView text, float baseSize, float maxSize, float lineSpacing, Vec2 box,
                    bool wrap) {
  // The line count at the base size is the limit; a larger size that needs one more line is
  // refused before its widths are measured.
  const size_t baseLines = BreakLines(m, text, baseSize, box.x, wrap).size();
  return LargestFitting(baseSize, maxSize, baseSize, [&](float size) {
    if (m.LineHeight(size) * lineSpacing > box.y + 0.5f) return false;
    const std::vector<Text> lines = BreakLines(m, text, size, box.x, wrap);
    if (lines.size() > baseLines) return false;
    const Vec2 s = MeasureLines(m, lines, size, lineSpacing);
    return s.x <= box.x + 0.5f && s.y <= box.y + 0.5f;
  });
}

Vec2 MeasureMemo::Measure(TextView text, float fontSize, bool bold) {
  // The hash is only a key: different entries may share it, so the loop compares size, weight and
  // text before trusting a match.
  const size_t hash = (std::hash<TextView>{}(text) * 31 + std::hash<float>{}(fontSize)) * 2 + (bold ? 1 : 0);
  auto [first, last] = lines_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second.fontSize == fontSize && it->second.bold == bold && it->second.text == text) return it->second.size;
  ++measured_;
  const Vec2 size = bold ? measurer_.MeasureBoldLine(text, fontSize) : measurer_.MeasureLine(text, fontSize);
  // The entry keeps its own copy of the text, since the caller's view may not outlive the call.
  lines_.emplace(hash, Entry{Text(text), fontSize, bold, size});
  return size;
}

float MeasureMemo::LineHeight(float fontSize) {
  // One look-up both finds and inserts; the 0 is a placeholder, replaced at once when the size is
  // new.
  auto [it, fresh] = lineHeights_.try_emplace(fontSize, 0.f);
  if (fresh) it->second = measurer_.LineHeight(fontSize);
  return it->second;
}

}  // namespace engine
