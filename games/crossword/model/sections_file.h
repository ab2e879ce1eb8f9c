#pragma once
// The list of crossword sections shipped in content/crossword/sections.txt:
// one section a line, "uniqueId <TAB> displayName <TAB> folder", in screen order.
// Empty lines and lines starting with '#' are skipped. A section's puzzles are the files
// crossword/<folder>/level_00.txt, level_01.txt, ... up to the first number that is missing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "games/crossword/model/crossword_model.h"

namespace CrosswordGame {

inline constexpr const char* kSectionsFile = "crossword/sections.txt";

// Tells whether a resource (path relative to the content folder) exists.
using ResourceExists = std::function<bool(const std::string& path)>;

struct SectionsParseResult {
  std::vector<SectionInfo> sections;
  std::string error;  // UTF-8, names the line; empty on success
  bool ok() const { return error.empty(); }
};

// The resource path of puzzle `levelIndex` in a section folder ("crossword/section_1/level_07.txt").
std::string CrosswordFilePath(const std::string& folder, int levelIndex);

// Parses the sections list. Fails (no sections returned) on a line with fewer than three
// fields, an empty id or folder, a repeated id, or a section without any puzzle file.
SectionsParseResult ParseSectionsText(engine::TextView text, const ResourceExists& exists);

}  // namespace CrosswordGame
