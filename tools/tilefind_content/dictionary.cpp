/*
 * Builds the extra-word list from raw phrase bytes in steps: ReadPhraseList cuts the bytes into
 * phrases, ParseWordFilter reads the exclusions, and BuildExtraWords keeps the phrases that pass
 * IsCandidate and that the converter returns unchanged. Filtering, sorting and removal of repeats
 * come before the conversion, so the converter gets a short list in a fixed order.
 */
#include "tools/tilefind_content/dictionary.h"

#include <algorithm>

namespace TilefindContent {

std::vector<std::string> ReadPhraseList(std::string_view bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  // Two NUL bytes in a row, or one at the end, give an empty piece, which the length test below
  // drops.
  while (start <= bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end > start) out.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// A bad line is reported and skipped while the rest is still read, so the caller has to look at
// the errors. holdsVariant is left unset here.
WordFilter ParseWordFilter(std::string_view text, std::vector<std::string>& errors) {
  WordFilter filter;
  const std::vector<std::string> lines = engine::Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    // The third column must be filled in, but it is not stored.
    if (f.size() != 3 || f[1].empty() || f[2].empty()) {
      errors.push_back(where + "expected KIND<TAB>TEXT<TAB>REASON-OR-STANDARD-FORM");
      continue;
    }
    const engine::Text what = engine::ToUtf16(f[1]);
    if (f[0] == "block") {
      filter.blocked.push_back(what);
    } else if (f[0] == "variant") {
      // The size counts UTF-16 units, so a single character outside the basic plane has two and is
      // refused as well.
      if (what.size() != 1) {
        errors.push_back(where + "a variant is one character");
        continue;
      }
      filter.variants.insert(what[0]);
    } else {
      errors.push_back(where + "unknown kind '" + f[0] + "' (block or variant)");
    }
  }
  return filter;
}

bool IsCandidate(engine::TextView word, const WordFilter& filter) {
  // Lengths are in UTF-16 units. The range test below refuses surrogates, so for an accepted word
  // units and characters are the same number.
  if (word.size() < 2 || word.size() > 4) return false;
  for (char16_t c : word) {
    if (c < 0x4E00 || c > 0x9FFF) return false;
    if (filter.variants.count(c)) return false;
  }
  for (const engine::Text& b : filter.blocked)
    if (word.find(b) != engine::TextView::npos) return false;
  // An empty std::function throws when called, so it is tested first.
  if (filter.holdsVariant && filter.holdsVariant(word)) return false;
  return true;
}

std::optional<std::string> BuildExtraWords(const std::vector<std::string>& phrases, const WordFilter& filter,
                                           const Converter& convert, std::string& error) {
  std::vector<engine::Text> candidates;
  for (const std::string& p : phrases) {
    engine::Text w = engine::ToUtf16(p);
    if (IsCandidate(w, filter)) candidates.push_back(std::move(w));
  }
  // Basic-block ideographs only, so ordinal order of the units is code point order.
  std::sort(candidates.begin(), candidates.end());
  // unique removes only neighbouring repeats and therefore needs the sort above.
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  std::vector<std::string> lines;
  lines.reserve(candidates.size());
  for (const engine::Text& w : candidates) lines.push_back(engine::ToUtf8(w));
  const std::optional<std::vector<std::string>> converted = convert(lines, error);
  if (!converted) return std::nullopt;
  // Input and output are compared by index below, so a differing line count would pair the wrong
  // words or read past the end.
  if (converted->size() != lines.size()) {
    error = "the converter returned " + std::to_string(converted->size()) + " lines for " + std::to_string(lines.size());
    return std::nullopt;
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if ((*converted)[i] != lines[i]) continue;
    out += lines[i];
    out += '\n';
  }
  return out;
}

}  // namespace TilefindContent
