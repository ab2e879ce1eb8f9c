/*
 * Finds level words that lie in a straight line on the board, picks the one a hint reveals next,
 * and checks a board against the words still to find. FindSelectableWords indexes the words by
 * first and last letter, then starts CheckForWords from filled cells, rightwards and upwards. That
 * walk narrows copies of the word lists cell by cell through CheckWords. A find shrinks the two
 * maps, which the rest of the scan shares; nothing is kept between calls.
 */
#include "games/tilefind/game/selectable_words.h"

#include <algorithm>

namespace Tavolin::Tilefind {

// Compares letter i alone, so the letters before it must already have matched; the caller steps i
// up by one per cell. Candidates after a completed word stay unchecked, which suits a caller that
// stops on a find.
std::optional<engine::Text> CheckWords(std::vector<engine::Text>& candidates, char16_t c, int32_t i, bool forwards) {
  for (size_t k = 0; k < candidates.size();) {
    const engine::Text& w = candidates[k];
    const int32_t len = static_cast<int32_t>(w.size());
    // A candidate too short to hold letter i cannot lie here.
    if (i >= len) {
      // k stays put, since the next candidate slides into the erased place.
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    const char16_t letter = forwards ? w[static_cast<size_t>(i)] : w[static_cast<size_t>(len - 1 - i)];
    if (letter != c) {
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
      continue;
    }
    if (i == len - 1) return w;
    ++k;
  }
  return std::nullopt;
}

namespace {

void RemoveUnder(WordsByLetter* map, char16_t letter, const engine::Text& word) {
  if (!map) return;
  auto it = map->find(letter);
  if (it == map->end()) return;
  auto& list = it->second;
  auto w = std::find(list.begin(), list.end(), word);
  if (w == list.end()) return;
  list.erase(w);
  // The key goes with its last word because Has looks at the key alone.
  if (list.empty()) map->erase(it);
}

bool Has(const WordsByLetter& map, char16_t letter) { return map.find(letter) != map.end(); }

}  // namespace

std::optional<SelectableWord> CheckForWords(const BoardData& board, int32_t row, int32_t col, WordsByLetter* byFirst,
                                            WordsByLetter* byLast, bool vertical) {
  const char16_t start = board.board[static_cast<size_t>(row)][static_cast<size_t>(col)];
  // Unset means the caller gave no map; empty means no word has this letter at that end. These are
  // copies, so narrowing them leaves the maps whole for later cells.
  std::optional<std::vector<engine::Text>> forwards, backwards;
  if (byFirst) {
    auto it = byFirst->find(start);
    forwards = it == byFirst->end() ? std::vector<engine::Text>{} : it->second;
  }
  if (byLast) {
    auto it = byLast->find(start);
    backwards = it == byLast->end() ? std::vector<engine::Text>{} : it->second;
  }
  std::optional<SelectableWord> found;
  // The map lookup already matched letter 0, so the walk starts at 1. One-letter words can
  // therefore never complete here.
  for (int32_t i = 1;; ++i) {
    const int32_t r = vertical ? row + i : row;
    const int32_t c = vertical ? col : col + i;
    // The stored sizes bound the walk as well as the stated ones, so a short row ends it instead
    // of being read past its end.
    if (r >= board.rows || c >= board.cols || static_cast<size_t>(r) >= board.board.size() ||
        static_cast<size_t>(c) >= board.board[static_cast<size_t>(r)].size())
      break;
    const char16_t letter = board.board[static_cast<size_t>(r)][static_cast<size_t>(c)];
    // Forwards goes first, so a palindrome is reported as not reversed. The shortest word wins
    // whatever the level order: on ABC with the words ABC and AB, AB completes at i = 1 and ends
    // the walk.
    if (forwards) {
      if (auto w = CheckWords(*forwards, letter, i, true)) {
        found = SelectableWord{*w, row, col, vertical, false};
        break;
      }
    }
    if (backwards) {
      if (auto w = CheckWords(*backwards, letter, i, false)) {
        found = SelectableWord{*w, row, col, vertical, true};
        break;
      }
    }
    // An empty cell holds 0, which drops every candidate with an ordinary letter there, so a gap
    // ends the walk here.
    if ((!forwards || forwards->empty()) && (!backwards || backwards->empty())) break;
  }
  if (found) {
    // Both removals matter for a word like ABA, which is listed under A in both maps.
    RemoveUnder(byFirst, start, found->word);
    RemoveUnder(byLast, start, found->word);
  }
  return found;
}

std::vector<SelectableWord> FindSelectableWords(const BoardData& board, const std::vector<engine::Text>& levelWords,
                                                const std::set<engine::Text>& found) {
  std::vector<SelectableWord> out;
  WordsByLetter byFirst, byLast;
  std::vector<engine::Text> singles;  // one-letter words still to place
  for (const engine::Text& w : levelWords) {
    // Empty words must be skipped, since front() and back() need a letter.
    if (w.empty() || found.count(w)) continue;
    if (w.size() == 1) {
      singles.push_back(w);
      continue;
    }
    byFirst[w.front()].push_back(w);
    byLast[w.back()].push_back(w);
  }
  const int32_t rows = std::min<int32_t>(board.rows, static_cast<int32_t>(board.board.size()));
  for (int32_t r = 0; r < rows; ++r) {
    const auto& line = board.board[static_cast<size_t>(r)];
    const int32_t cols = std::min<int32_t>(board.cols, static_cast<int32_t>(line.size()));
    for (int32_t c = 0; c < cols; ++c) {
      const char16_t letter = line[static_cast<size_t>(c)];
      if (letter == 0) continue;
      for (auto s = singles.begin(); s != singles.end();) {
        if ((*s)[0] == letter) {
          out.push_back(SelectableWord{*s, r, c, false, false});
          s = singles.erase(s);
        } else {
          ++s;
        }
      }
      if (Has(byFirst, letter) || Has(byLast, letter)) {
        if (auto w = CheckForWords(board, r, c, &byFirst, &byLast, false)) out.push_back(*w);
      }
      // Asked again because the rightward find may have used up the last word under this letter.
      // One cell can give a word in each direction.
      if (Has(byFirst, letter) || Has(byLast, letter)) {
        if (auto w = CheckForWords(board, r, c, &byFirst, &byLast, true)) out.push_back(*w);
      }
    }
  }
  return out;
}

bool SelectHint(const std::vector<SelectableWord>& words, std::map<engine::Text, int32_t>& hints,
                SelectableWord& chosen, int32_t& letterIndex) {
  const SelectableWord* best = nullptr;
  int32_t bestNext = 0;
  for (const SelectableWord& w : words) {
    auto it = hints.find(w.word);
    const int32_t next = it == hints.end() ? 0 : it->second + 1;
    // An entry of 2 for ABC gives next = 3, past its last index, so that word has nothing left to
    // reveal.
    if (next >= static_cast<int32_t>(w.word.size())) continue;
    if (!best || next < bestNext) {
      best = &w;
      bestNext = next;
    }
  }
  if (!best) return false;
  // Reached only with a winner, so a false return leaves hints, chosen and letterIndex as they
  // were.
  hints[best->word] = bestNext;
  chosen = *best;
  letterIndex = bestNext;
  return true;
}

std::array<int32_t, 2> CellOfLetter(const SelectableWord& word, int32_t i) {
  const int32_t len = static_cast<int32_t>(word.word.size());
  const int32_t step = word.isReversed ? len - 1 - i : i;
  if (word.isVertical) return {word.startRow + step, word.startCol};
  return {word.startRow, word.startCol + step};
}

bool BoardFitsWords(const BoardData& board, const std::vector<engine::Text>& remainingWords, std::string* why) {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  // The size checks come first because the column scan below indexes cells by rows and cols.
  if (board.rows < 1 || board.cols < 1) return fail("it has no cells");
  if (static_cast<int32_t>(board.board.size()) != board.rows) return fail("its row count does not match its rows");
  for (const auto& line : board.board)
    if (static_cast<int32_t>(line.size()) != board.cols) return fail("a row does not hold its column count");
  for (int32_t c = 0; c < board.cols; ++c) {
    bool empty = false;
    for (int32_t r = 0; r < board.rows; ++r) {
      const bool blank = board.board[static_cast<size_t>(r)][static_cast<size_t>(c)] == 0;
      // Rows are scanned from the bottom, so a letter met after a blank has a gap beneath it. A
      // wholly blank column passes.
      if (blank) empty = true;
      else if (empty) return fail("a letter floats above an empty cell");
    }
  }
  // Board letters count up and word letters count down, so a surplus and a shortage both leave a
  // nonzero count. Letters A, B, X against AB and C leave X at 1 and C at -1.
  std::map<char16_t, int32_t> letters;
  for (const auto& line : board.board)
    for (char16_t l : line)
      if (l != 0) ++letters[l];
  for (const engine::Text& w : remainingWords)
    for (char16_t l : w) --letters[l];
  for (const auto& [l, n] : letters)
    if (n != 0) return fail("its letters are not those of the words still to find");
  return true;
}

}  // namespace Tavolin::Tilefind
