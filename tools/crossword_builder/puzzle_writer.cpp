/*
 * Turns a layout and its entries into the text of a puzzle file. A first pass over the grid
 * numbers the starting cells and collects the across and down lists; a second writes one line per
 * cell, looking up the answers that cover it; the two clue lists follow. The numbering has to be
 * complete first, because a cell line also carries the numbers of its answers. Entries and
 * placements are matched by index, so there must be a placement for each entry.
 */
#include "tools/crossword_builder/puzzle_writer.h"

#include <algorithm>
#include <map>

namespace CrosswordBuilder {
namespace {

using CrosswordGame::Direction;

struct WordRef {
  size_t entry;
  int32_t number;
};

}  // namespace

std::string WritePuzzle(const engine::Text& title, const std::vector<Entry>& entries, const Layout& layout) {
  std::vector<engine::Text> answers;
  for (const Entry& e : entries) answers.push_back(e.answer);
  const int32_t n = layout.size;
  const auto grid = layout.Grid(answers);
  auto letter = [&](int32_t r, int32_t c) { return r >= 0 && c >= 0 && r < n && c < n && grid[r][c] != 0; };

  // Start cell -> entry, per direction.
  std::map<std::pair<int32_t, int32_t>, size_t> startOf[2];
  for (size_t i = 0; i < entries.size(); ++i) {
    const Placement& p = layout.placements[i];
    // Slot 0 is read as across and slot 1 as down below, so the enum values must agree.
    startOf[static_cast<int>(p.direction)][{p.row, p.col}] = i;
  }

  // Reading-order numbers.
  std::vector<std::vector<int32_t>> number(static_cast<size_t>(n), std::vector<int32_t>(static_cast<size_t>(n), 0));
  std::vector<WordRef> across, down;
  int32_t next = 1;
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) {
      if (!letter(r, c)) continue;
      const auto a = startOf[0].find({r, c});
      const auto d = startOf[1].find({r, c});
      if (a == startOf[0].end() && d == startOf[1].end()) continue;
      number[r][c] = next;
      if (a != startOf[0].end()) across.push_back({a->second, next});
      if (d != startOf[1].end()) down.push_back({d->second, next});
      // Advances once per cell, so answers that start in the same cell share a number across both
      // lists.
      ++next;
    }
  }
  std::vector<int32_t> entryNumber(entries.size(), 0);
  for (const WordRef& w : across) entryNumber[w.entry] = w.number;
  for (const WordRef& w : down) entryNumber[w.entry] = w.number;

  // For each cell and direction: (start row, start col, length, answer number).
  struct Extent {
    int32_t row, col, length, number;
  };
  auto extentAt = [&](int32_t r, int32_t c, Direction d) -> Extent {
    for (size_t i = 0; i < entries.size(); ++i) {
      const Placement& p = layout.placements[i];
      if (p.direction != d) continue;
      const int32_t len = static_cast<int32_t>(entries[i].answer.size());
      const bool inside = d == Direction::Across ? (r == p.row && c >= p.col && c < p.col + len)
                                                 : (c == p.col && r >= p.row && r < p.row + len);
      if (inside) return {p.row, p.col, len, entryNumber[i]};
    }
    // Number 0 marks a letter with no answer in this direction.
    return {r, c, 1, 0};
  };

  std::string out = engine::ToUtf8(title) + "\n" + std::to_string(n) + "\n";
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) {
      const bool block = !letter(r, c);
      const Extent a = block ? Extent{r, c, 1, 0} : extentAt(r, c, Direction::Across);
      const Extent d = block ? Extent{r, c, 1, 0} : extentAt(r, c, Direction::Down);
      const int32_t num = block ? 0 : number[r][c];
      const std::string character = block ? std::string("#") : engine::ToUtf8(engine::Text(1, grid[r][c]));
      // The down half puts its number first, unlike the across half. Where two four-letter answers
      // start at (0, 0), the fields after the character are 0 0 4 1 for across and 1 0 0 4 for
      // down.
      out += std::string(block ? "1" : "0") + "\t" + (num > 0 ? "1" : "0") + "\t" + std::to_string(num) + "\t" +
             character + "\t" + std::to_string(a.row) + "\t" + std::to_string(a.col) + "\t" +
             std::to_string(a.length) + "\t" + std::to_string(a.number) + "\t" + std::to_string(d.number) + "\t" +
             std::to_string(d.row) + "\t" + std::to_string(d.col) + "\t" + std::to_string(d.length) + "\n";
    }
  }
  // Both lists are already in number order, because the grid was scanned in that order.
  for (const std::vector<WordRef>* list : {&across, &down}) {
    out += std::to_string(list->size()) + "\n";
    for (const WordRef& w : *list) {
      out += std::to_string(w.number) + "\t" + engine::ToUtf8(entries[w.entry].answer) + "\t" +
             engine::ToUtf8(entries[w.entry].clue) + "\n";
    }
  }
  return out;
}

}  // namespace CrosswordBuilder
