#pragma once
// What the games teach, read from the shipped content, and what the content writers wrote
// about it.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace GlossaryContent {

// The games, in the order the glossary's games column lists them.
enum Game : unsigned { kCrossword = 1, kScramble = 2, kMatching = 4, kWordGrid = 8 };

// "crossword,scramble,matching,wordgrid" for the set bits.
std::string GamesColumn(unsigned games);

struct TaughtItem {
  engine::Text text;  // as the game that shows it first writes it (a scramble saying keeps its spaces)
  engine::Text key;   // without spaces
  unsigned games = 0;
  bool saying = false;   // a scramble 歇後語 (series XHY)
  bool proverb = false;  // a scramble 諺語 (series YY)
  // The first text each source gives about it (empty when none).
  engine::Text wordGridMeaning;
  engine::Text scrambleHint;
  engine::Text crosswordClue;
};

struct TaughtItems {
  std::vector<TaughtItem> items;  // in order of first appearance
  std::map<engine::Text, size_t> byKey;

  TaughtItem& Note(engine::TextView text, Game game);
};

// Reads crossword answers and clues (crossword/section_*/level_*.txt), scramble entries and
// hints (jumbla/Tebo_Game*.txt), matching cards (pairo/Tebo_Game*.txt) and word-grid words and
// meanings (tilefind/glossary.tsv) under `contentDir`. Files that cannot be read are appended to
// `errors`.
TaughtItems ReadTaughtItems(const std::filesystem::path& contentDir, std::vector<std::string>& errors);

// One line of a writer's file: text<TAB>kind<TAB>explanation<TAB>example<TAB>display.
struct WrittenEntry {
  engine::Text text;
  engine::Text key;
  std::string kind;  // may be empty
  engine::Text explanation;
  engine::Text example;
  engine::Text display;  // may be empty
  std::string file;
  int line = 0;
};

// The glossary's kinds, in the order the file lists them.
const std::vector<std::string>& GlossaryKinds();

// Reads a writer's file; malformed lines (wrong column count, unknown kind, empty text) are
// skipped and appended to `warnings` as "FILE:N: message".
std::vector<WrittenEntry> ParseWritten(std::string_view text, const std::string& file,
                                       std::vector<std::string>& warnings);

}  // namespace GlossaryContent
