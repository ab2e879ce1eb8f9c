#pragma once
// Checks of the word-grid content under content/tilefind: the pack list and its level files,
// every level's words (form, standard forms, repeats, dictionary, glossary), boards made at the
// level controller's size for 20 seeds and cleared by tracing the words, the settings, the
// glossary and the extra-word dictionary.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "games/tilefind/data/board_data.h"
#include "tools/content_checker/report.h"

namespace ContentChecker {

// Seeds each level's board is made with, and the attempts (one row and column larger each) the
// creator may need at most.
inline constexpr int32_t kTilefindBoardSeeds = 20;
inline constexpr int32_t kTilefindMaxAttempts = 2;

// The letters that are variants where the Taiwan Ministry of Education's standard form differs
// (唇 → 脣, ...): a level word holding one is reported with the standard form.
const std::map<char16_t, char16_t>& TilefindVariants();

// What the level checks look words up in.
struct TilefindWordSources {
  std::set<engine::Text> dictionary;  // extra_words.txt
  std::set<engine::Text> reviewed;    // reviewed_words.txt
  std::set<engine::Text> explained;   // words of glossary.tsv
};

// Board creation figures over every level and seed.
struct TilefindBoardFigures {
  std::vector<int32_t> attempts;
  std::vector<double> milliseconds;
  std::string Summary() const;  // "N boards: attempts median A, worst W; time median X ms, p99 Y ms"
};

// One level file's text: the game's parser takes it without a warning, it has a hint and 1 to 8
// words of 2 to 4 Chinese characters in standard forms, each in the dictionary or the reviewed
// list and explained in the glossary. `file` names it in findings; its words are returned.
std::vector<engine::Text> CheckTilefindLevelText(engine::TextView text, const std::string& file,
                                                 const TilefindWordSources& sources, Report& report);

// Makes the level's board for every seed at the size the level controller asks for
// (max(words, longest + 2) rows, longest columns) and clears it by tracing the words.
void CheckTilefindBoards(const std::vector<engine::Text>& words, const std::string& file, Report& report,
                         TilefindBoardFigures& figures, int32_t maxAttempts = kTilefindMaxAttempts);

// True when the words can be taken off the board one after another, each lying straight (along
// a row or up a column, either way) when it is traced, with the grid's dropping and
// column-closing rules after each, until the board is empty.
bool CanClearByTracing(const Tavolin::Tilefind::BoardData& board, const std::vector<engine::Text>& words);

// Everything under contentDir/tilefind (also: the reviewed list holds only level words that the
// dictionary lacks); prints the board figures to standard output.
void CheckTilefindContent(const std::filesystem::path& contentDir, Report& report);
// The same, handing the figures back instead of printing them.
void CheckTilefindContent(const std::filesystem::path& contentDir, Report& report, TilefindBoardFigures& figures);

}  // namespace ContentChecker
