#include "games/tilefind/progress/extra_words.h"

namespace Tavolin::Tilefind {
namespace {

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 ||
         c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

engine::Text CleanLine(engine::TextView piece) {
  engine::Text s;
  s.reserve(piece.size());
  for (char16_t c : piece)
    if (c != u'\r') s.push_back(c);
  size_t b = 0, e = s.size();
  while (b < e && IsWhiteSpace(s[b])) ++b;
  while (e > b && IsWhiteSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

ExtraWordSet ReadExtraWords(engine::TextView text, size_t* skipped) {
  ExtraWordSet words;
  if (skipped) *skipped = 0;
  words.reserve(text.size() / 4 + 1);
  size_t start = 0;
  while (true) {
    const size_t end = text.find(u'\n', start);
    engine::Text word = CleanLine(text.substr(start, end == engine::TextView::npos ? engine::TextView::npos : end - start));
    if (word.find(u',') == engine::Text::npos) words.insert(std::move(word));
    else if (skipped) ++*skipped;
    if (end == engine::TextView::npos) break;
    start = end + 1;
  }
  return words;
}

}  // namespace Tavolin::Tilefind
