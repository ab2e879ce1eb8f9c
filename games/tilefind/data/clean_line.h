#pragma once
// One line of a word-grid text file as the game reads it: carriage returns removed, then white
// space (Unicode's, including the ideographic space) trimmed at both ends.
#include "engine/core/text.h"

namespace Tavolin::Tilefind {

inline bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 ||
         c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

inline engine::Text CleanLine(engine::TextView piece) {
  engine::Text s;
  s.reserve(piece.size());
  for (char16_t c : piece)
    if (c != u'\r') s.push_back(c);
  size_t b = 0, e = s.size();
  while (b < e && IsWhiteSpace(s[b])) ++b;
  while (e > b && IsWhiteSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace Tavolin::Tilefind
