/*
 * Arranges answers on a square crossword grid by backtracking, and checks finished grids.
 * FindLayout tries growing sizes, each with a fresh Search that fixes the first answer in mid
 * board and adds the others through shared characters. The letters, cell owners, placements and
 * bounding box of a Search describe one partial board, so Place and Remove have to change them
 * together. Run then shifts board coordinates to grid coordinates. CheckLayout rebuilds the grid
 * from the placements and shares no state with the search.
 */
#include "tools/crossword_builder/layout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <string>
#include <unordered_set>

namespace CrosswordBuilder {
namespace {

using CrosswordGame::Direction;
using engine::Text;

constexpr int32_t kSpan = 64;       // working board, large enough for any layout we search
// Leaves room to grow both ways: at size 12, the cells of a layout lie between 21 and 43 in row
// and column.
constexpr int32_t kOrigin = kSpan / 2;

int32_t RowStep(Direction d) { return d == Direction::Down ? 1 : 0; }
int32_t ColStep(Direction d) { return d == Direction::Across ? 1 : 0; }
Direction Other(Direction d) { return d == Direction::Across ? Direction::Down : Direction::Across; }

// Depth-first search over partial layouts. Every partial layout is kept valid (each run of
// two or more letters is a placed answer), so a dead end is never extended.
class Search {
 public:
  Search(const std::vector<Text>& answers, int32_t size) : answers_(answers), size_(size) {
    for (auto& row : letter_) row.fill(0);
    // The explicit -1 matters: the zero default would read as owned by answer 0.
    for (auto& row : owner_) row.fill({-1, -1});
    placed_.assign(answers.size(), std::nullopt);
  }

  std::optional<Layout> Run() {
    if (answers_.empty() || static_cast<int32_t>(answers_[0].size()) > size_) return std::nullopt;
    // Starting Down instead would only yield the same boards with rows and columns swapped.
    Place(0, Placement{kOrigin, kOrigin, Direction::Across});
    const bool found = Extend();
    if (!found) return std::nullopt;
    Layout layout;
    layout.size = size_;
    const int32_t height = maxRow_ - minRow_ + 1;
    const int32_t width = maxCol_ - minCol_ + 1;
    // Centres the bounding box. With size 7 and rows 29 to 32 in use, top is 29 - 3 / 2 = 28, so
    // those rows become 1 to 4, with one spare row above and two below.
    const int32_t top = minRow_ - (size_ - height) / 2;
    const int32_t left = minCol_ - (size_ - width) / 2;
    for (const auto& p : placed_) layout.placements.push_back(Placement{p->row - top, p->col - left, p->direction});
    return layout;
  }

 private:
  struct Bounds {
    int32_t minRow, maxRow, minCol, maxCol;
  };

  // On success this returns without undoing anything, so Run finds the finished layout in placed_
  // and the bounds. On failure each Place has been undone and the board is as it was on entry.
  bool Extend() {
    if (std::all_of(placed_.begin(), placed_.end(), [](const auto& p) { return p.has_value(); })) return true;
    // The same board can be reached by adding answers in different orders. If it was met before,
    // it has already failed, so it is cut here.
    if (!seen_.insert(Key()).second) return false;
    for (size_t w = 0; w < answers_.size(); ++w) {
      if (placed_[w]) continue;
      for (const Placement& candidate : Crossings(w)) {
        if (!Fits(w, candidate)) continue;
        // Has to be taken before Place, which only widens the box; the old limits could not be
        // worked out afterwards.
        const Bounds saved{minRow_, maxRow_, minCol_, maxCol_};
        Place(w, candidate);
        if (Extend()) return true;
        Remove(w, saved);
      }
    }
    return false;
  }

  // Placements of answer w that cross a placed answer on an equal character.
  std::vector<Placement> Crossings(size_t w) const {
    std::vector<Placement> out;
    const Text& word = answers_[w];
    for (size_t p = 0; p < answers_.size(); ++p) {
      if (!placed_[p]) continue;
      const Placement& other = *placed_[p];
      const Direction d = Other(other.direction);
      for (size_t k = 0; k < answers_[p].size(); ++k) {
        const int32_t r = other.row + RowStep(other.direction) * static_cast<int32_t>(k);
        const int32_t c = other.col + ColStep(other.direction) * static_cast<int32_t>(k);
        for (size_t i = 0; i < word.size(); ++i) {
          if (word[i] != answers_[p][k]) continue;
          // Steps back i cells from the shared cell. An Across answer at (32, 32) with k = 2
          // shares (32, 34); for i = 1 the Down candidate starts at (31, 34).
          Placement cand{r - RowStep(d) * static_cast<int32_t>(i), c - ColStep(d) * static_cast<int32_t>(i), d};
          // A candidate that crosses two placed answers turns up once for each of them.
          if (std::find(out.begin(), out.end(), cand) == out.end()) out.push_back(cand);
        }
      }
    }
    return out;
  }

  bool Filled(int32_t r, int32_t c) const {
    // Cells off the board count as empty, so Fits can look one cell past either end of an answer.
    return r >= 0 && c >= 0 && r < kSpan && c < kSpan && letter_[r][c] != 0;
  }

  bool Fits(size_t w, const Placement& p) const {
    const Text& word = answers_[w];
    const int32_t n = static_cast<int32_t>(word.size());
    const int32_t dr = RowStep(p.direction), dc = ColStep(p.direction);
    const int32_t endR = p.row + dr * (n - 1), endC = p.col + dc * (n - 1);
    // Crossings does no range check, and the loop below indexes the board directly, so this test
    // has to come first.
    if (p.row < 1 || p.col < 1 || endR >= kSpan - 1 || endC >= kSpan - 1) return false;
    // The box as it would be with this answer added. With rows 29 to 32 in use, an answer reaching
    // row 33 makes the height 5 and is refused at size 4.
    const int32_t height = std::max(maxRow_, endR) - std::min(minRow_, p.row) + 1;
    const int32_t width = std::max(maxCol_, endC) - std::min(minCol_, p.col) + 1;
    if (height > size_ || width > size_) return false;
    // Bounded by empty cells (or the edge) at both ends.
    if (Filled(p.row - dr, p.col - dc) || Filled(endR + dr, endC + dc)) return false;
    const int32_t dirIndex = static_cast<int32_t>(p.direction);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t r = p.row + dr * i, c = p.col + dc * i;
      if (letter_[r][c] != 0) {
        // A filled cell may only be a crossing: equal character, and no answer yet in this
        // direction, or two answers would overlap along one line.
        if (letter_[r][c] != word[static_cast<size_t>(i)] || owner_[r][c][dirIndex] >= 0) return false;
        continue;
      }
      // A new letter must not touch letters across its direction: that would make a run of
      // letters that no answer covers.
      const int32_t odr = RowStep(Other(p.direction)), odc = ColStep(Other(p.direction));
      if (Filled(r - odr, c - odc) || Filled(r + odr, c + odc)) return false;
    }
    return true;
  }

  // Tests nothing, so for all but the opening answer the caller needs a yes from Fits first.
  void Place(size_t w, const Placement& p) {
    placed_[w] = p;
    const int32_t dr = RowStep(p.direction), dc = ColStep(p.direction);
    const Text& word = answers_[w];
    for (size_t i = 0; i < word.size(); ++i) {
      const int32_t r = p.row + dr * static_cast<int32_t>(i), c = p.col + dc * static_cast<int32_t>(i);
      letter_[r][c] = word[i];
      owner_[r][c][static_cast<int32_t>(p.direction)] = static_cast<int32_t>(w);
      minRow_ = std::min(minRow_, r);
      maxRow_ = std::max(maxRow_, r);
      minCol_ = std::min(minCol_, c);
      maxCol_ = std::max(maxCol_, c);
    }
  }

  void Remove(size_t w, const Bounds& saved) {
    const Placement p = *placed_[w];
    placed_[w].reset();
    const int32_t dr = RowStep(p.direction), dc = ColStep(p.direction);
    const int32_t dirIndex = static_cast<int32_t>(p.direction);
    for (size_t i = 0; i < answers_[w].size(); ++i) {
      const int32_t r = p.row + dr * static_cast<int32_t>(i), c = p.col + dc * static_cast<int32_t>(i);
      owner_[r][c][dirIndex] = -1;
      // A crossing cell keeps its letter while the other direction still owns it; clearing it
      // would break an answer that stays on the board.
      if (owner_[r][c][1 - dirIndex] < 0) letter_[r][c] = 0;
    }
    minRow_ = saved.minRow;
    maxRow_ = saved.maxRow;
    minCol_ = saved.minCol;
    maxCol_ = saved.maxCol;
  }

  // Goes by answer index, not by order of placing, so equal boards give equal keys. With the
  // second of two answers unplaced, the key is "32,32a;-;".
  std::string Key() const {
    std::string key;
    for (const auto& p : placed_) {
      if (!p) {
        key += "-;";
      } else {
        key += std::to_string(p->row) + "," + std::to_string(p->col) + (p->direction == Direction::Across ? "a;" : "d;");
      }
    }
    return key;
  }

  const std::vector<Text>& answers_;
  int32_t size_;
  std::array<std::array<char16_t, kSpan>, kSpan> letter_{};
  // Answer index per cell and direction, -1 for none. The enum value of the direction is the
  // index, so the two values must be 0 and 1.
  std::array<std::array<std::array<int32_t, 2>, kSpan>, kSpan> owner_{};
  std::vector<std::optional<Placement>> placed_;
  std::unordered_set<std::string> seen_;
  // Limits start reversed, so the first Place sets them to its own cells.
  int32_t minRow_ = kSpan, maxRow_ = -1, minCol_ = kSpan, maxCol_ = -1;
};

}  // namespace

// Skips cells outside the grid and answers that have no placement.
std::vector<std::vector<char16_t>> Layout::Grid(const std::vector<Text>& answers) const {
  std::vector<std::vector<char16_t>> grid(static_cast<size_t>(size), std::vector<char16_t>(static_cast<size_t>(size), 0));
  for (size_t w = 0; w < answers.size() && w < placements.size(); ++w) {
    const Placement& p = placements[w];
    for (size_t i = 0; i < answers[w].size(); ++i) {
      const int32_t r = p.row + RowStep(p.direction) * static_cast<int32_t>(i);
      const int32_t c = p.col + ColStep(p.direction) * static_cast<int32_t>(i);
      if (r >= 0 && c >= 0 && r < size && c < size) grid[r][c] = answers[w][i];
    }
  }
  return grid;
}

std::optional<Layout> FindLayout(const std::vector<Text>& answers, int32_t maxSize) {
  if (answers.empty()) return std::nullopt;
  size_t longest = 0;
  for (size_t i = 0; i < answers.size(); ++i) {
    if (answers[i].size() < 2) return std::nullopt;
    for (size_t j = 0; j < i; ++j) {
      if (answers[i] == answers[j]) return std::nullopt;
    }
    longest = std::max(longest, answers[i].size());
  }
  maxSize = std::min(maxSize, kSpan - 2);
  // Each size needs a new Search, because a board that was a dead end at one size may have room at
  // the next. When the longest answer exceeds maxSize, the loop does not run.
  for (int32_t size = static_cast<int32_t>(longest); size <= maxSize; ++size) {
    Search search(answers, size);
    if (std::optional<Layout> layout = search.Run()) return layout;
  }
  return std::nullopt;
}

std::string CheckLayout(const std::vector<Text>& answers, const Layout& layout) {
  if (layout.placements.size() != answers.size()) return "one placement per answer needed";
  const int32_t n = layout.size;
  std::vector<std::vector<char16_t>> grid(static_cast<size_t>(n), std::vector<char16_t>(static_cast<size_t>(n), 0));
  // (row, col, direction) of each answer's first cell, to match runs against.
  std::vector<std::tuple<int32_t, int32_t, Direction, int32_t>> words;
  for (size_t w = 0; w < answers.size(); ++w) {
    const Placement& p = layout.placements[w];
    const int32_t len = static_cast<int32_t>(answers[w].size());
    for (int32_t i = 0; i < len; ++i) {
      const int32_t r = p.row + RowStep(p.direction) * i, c = p.col + ColStep(p.direction) * i;
      if (r < 0 || c < 0 || r >= n || c >= n) return "answer " + std::to_string(w) + " leaves the grid";
      const char16_t ch = answers[w][static_cast<size_t>(i)];
      if (grid[r][c] != 0 && grid[r][c] != ch) return "answers clash at a crossing";
      grid[r][c] = ch;
    }
    words.emplace_back(p.row, p.col, p.direction, len);
  }
  // Every maximal run of two or more letters is exactly one answer.
  size_t runs = 0;
  for (Direction d : {Direction::Across, Direction::Down}) {
    for (int32_t line = 0; line < n; ++line) {
      int32_t i = 0;
      while (i < n) {
        auto at = [&](int32_t k) { return d == Direction::Across ? grid[line][k] : grid[k][line]; };
        if (at(i) == 0) {
          ++i;
          continue;
        }
        int32_t j = i;
        while (j < n && at(j) != 0) ++j;
        if (j - i >= 2) {
          const int32_t r = d == Direction::Across ? line : i, c = d == Direction::Across ? i : line;
          // Start, direction and length must all agree. Two answers of two letters placed end to
          // end form one run of four, which matches neither.
          const auto match = std::find(words.begin(), words.end(), std::make_tuple(r, c, d, j - i));
          if (match == words.end()) return "a run of letters is not an answer";
          ++runs;
        }
        i = j;
      }
    }
  }
  // Each run matched an answer, but an answer may lack a run of its own: AB and ABC, both Across
  // from the same cell, give one run for two answers.
  if (runs != answers.size()) return "answers overlap";
  // Connected through crossings.
  std::vector<bool> reached(answers.size(), false);
  // Spreads from answer 0 through shared cells. The run checks alone would accept Across answers
  // in rows 0 and 2 that never meet.
  std::vector<size_t> todo = {0};
  reached[0] = true;
  auto cells = [&](size_t w) {
    std::vector<std::pair<int32_t, int32_t>> out;
    const Placement& p = layout.placements[w];
    for (size_t i = 0; i < answers[w].size(); ++i)
      out.emplace_back(p.row + RowStep(p.direction) * static_cast<int32_t>(i),
                       p.col + ColStep(p.direction) * static_cast<int32_t>(i));
    return out;
  };
  while (!todo.empty()) {
    const size_t w = todo.back();
    todo.pop_back();
    const auto mine = cells(w);
    for (size_t v = 0; v < answers.size(); ++v) {
      if (reached[v]) continue;
      const auto theirs = cells(v);
      const bool crosses = std::any_of(mine.begin(), mine.end(), [&](const auto& cell) {
        return std::find(theirs.begin(), theirs.end(), cell) != theirs.end();
      });
      if (crosses) {
        reached[v] = true;
        todo.push_back(v);
      }
    }
  }
  if (std::find(reached.begin(), reached.end(), false) != reached.end()) return "answers are not all connected";
  return {};
}

}  // namespace CrosswordBuilder
