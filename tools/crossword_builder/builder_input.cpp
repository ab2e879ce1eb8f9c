/*
 * Parses the crossword builder's three tab-separated inputs and matches idioms against a keyboard.
 * The parsers share ContentLines, which filters lines but keeps their original numbers for error
 * messages. Each parser empties its output first and stops at the first bad line, so after a
 * failure the output may hold the items read before it. An idiom list has to be parsed before
 * puzzle input, which borrows missing clues from it.
 */
#include "tools/crossword_builder/builder_input.h"

#include <algorithm>

namespace CrosswordBuilder {
namespace {

using engine::Text;
using engine::TextView;

// Non-comment, non-empty lines with their 1-based numbers, carriage returns removed.
std::vector<std::pair<size_t, Text>> ContentLines(TextView text) {
  std::vector<std::pair<size_t, Text>> out;
  const std::vector<Text> lines = engine::Split(text, u'\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    Text line = lines[i];
    // Done before the empty test, so a blank line in a CRLF file is skipped as well.
    line.erase(std::remove(line.begin(), line.end(), u'\r'), line.end());
    if (line.empty() || line[0] == u'#') continue;
    out.emplace_back(i + 1, std::move(line));
  }
  return out;
}

std::string At(size_t line) { return "line " + std::to_string(line) + ": "; }

bool Contains(TextView hay, char16_t c) { return hay.find(c) != TextView::npos; }

}  // namespace

// Linear search for an exact match, null if there is none. The pointer refers into idioms, so
// adding to the list can invalidate it.
const Idiom* IdiomList::Find(TextView text) const {
  for (const Idiom& idiom : idioms) {
    if (idiom.text == text) return &idiom;
  }
  return nullptr;
}

bool ParseIdiomList(TextView text, IdiomList& out, std::string& error) {
  out = {};
  for (const auto& [number, line] : ContentLines(text)) {
    const std::vector<Text> f = engine::Split(line, u'\t');
    // Fields after the second are ignored.
    if (f.size() < 2 || f[0].empty() || f[1].empty()) {
      error = At(number) + "needs an idiom and its explanation separated by a tab";
      return false;
    }
    if (out.Find(f[0]) != nullptr) {
      error = At(number) + "idiom listed twice: " + engine::ToUtf8(f[0]);
      return false;
    }
    out.idioms.push_back({f[0], f[1]});
  }
  return true;
}

bool ParsePuzzleInput(TextView text, const IdiomList& idioms, PuzzleInput& out, std::string& error) {
  out = {};
  for (const auto& [number, line] : ContentLines(text)) {
    const std::vector<Text> f = engine::Split(line, u'\t');
    // The title line may stand anywhere among the answers, so 'title' cannot be used as an answer.
    if (f[0] == u"title") {
      if (f.size() < 2 || f[1].empty()) {
        error = At(number) + "title line needs a title after the tab";
        return false;
      }
      out.title = f[1];
      continue;
    }
    Entry entry{f[0], f.size() >= 2 ? f[1] : Text()};
    // A missing clue and an empty one after the tab are treated alike. An answer with its own clue
    // need not be in the idiom list.
    if (entry.clue.empty()) {
      const Idiom* idiom = idioms.Find(entry.answer);
      if (idiom == nullptr) {
        error = At(number) + "no clue given and the idiom list has none for " + engine::ToUtf8(entry.answer);
        return false;
      }
      entry.clue = idiom->explanation;
    }
    out.entries.push_back(std::move(entry));
  }
  // These two checks concern the whole file, so their messages carry no line number.
  if (out.title.empty()) {
    error = "no title line";
    return false;
  }
  if (out.entries.size() < 2) {
    error = "a puzzle needs at least two answers";
    return false;
  }
  return true;
}

bool ParseBatchList(TextView text, std::vector<BatchItem>& out, std::string& error) {
  out.clear();
  for (const auto& [number, line] : ContentLines(text)) {
    const std::vector<Text> f = engine::Split(line, u'\t');
    BatchItem item;
    // The order matters: the size test guards the indexing, and ParseInt32 fills item.level before
    // its sign is tested.
    if (f.size() < 4 || f[0].empty() || !engine::ParseInt32(f[1], item.level) || item.level < 0 || f[2].empty()) {
      error = At(number) + "needs section, level, title and answers separated by tabs";
      return false;
    }
    item.section = engine::ToUtf8(f[0]);
    item.title = f[2];
    for (Text& answer : engine::Split(f[3], u' ')) {
      // Two spaces in a row produce an empty piece, which is dropped rather than counted as an
      // answer.
      if (!answer.empty()) item.answers.push_back(std::move(answer));
    }
    if (item.answers.size() < 2) {
      error = At(number) + "a puzzle needs at least two answers";
      return false;
    }
    out.push_back(std::move(item));
  }
  return true;
}

std::vector<const Idiom*> IdiomsOnKeyboard(TextView keyboard, const IdiomList& idioms) {
  std::vector<const Idiom*> out;
  for (const Idiom& idiom : idioms.idioms) {
    // Spaces in the keyboard are gaps, not keys, so an idiom containing one does not fit. One key
    // serves any number of uses of its character. The results point into `idioms`, which must
    // outlive them.
    const bool fits = std::all_of(idiom.text.begin(), idiom.text.end(),
                                  [&](char16_t c) { return c != u' ' && Contains(keyboard, c); });
    if (fits) out.push_back(&idiom);
  }
  return out;
}

Text UnusedKeys(TextView keyboard, const std::vector<Text>& answers) {
  Text unused;
  for (char16_t key : keyboard) {
    // A key that occurs twice on the keyboard is listed once.
    if (key == u' ' || Contains(unused, key)) continue;
    const bool used =
        std::any_of(answers.begin(), answers.end(), [&](const Text& answer) { return Contains(answer, key); });
    if (!used) unused.push_back(key);
  }
  return unused;
}

}  // namespace CrosswordBuilder
