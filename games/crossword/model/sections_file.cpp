/*
 * Turns the sections list into SectionInfo entries and finds each section's puzzles by asking the
 * caller's callback which files exist. Parsing stops at the first bad line, and the sections
 * gathered so far are then dropped.
 */
#include "games/crossword/model/sections_file.h"

#include <cstdio>

namespace CrosswordGame {
namespace {
// A section holds at most this many puzzles; guards against an endless probe.
constexpr int kMaxPuzzlesPerSection = 1000;
}  // namespace

std::string CrosswordFilePath(const std::string& folder, int levelIndex) {
  char name[32];
  // %02d pads to two digits but does not cut longer numbers: 7 gives level_07, 123 gives
  // level_123.
  std::snprintf(name, sizeof name, "level_%02d.txt", levelIndex);
  return "crossword/" + folder + "/" + name;
}

SectionsParseResult ParseSectionsText(engine::TextView text, const ResourceExists& exists) {
  SectionsParseResult result;
  std::vector<SectionInfo> sections;
  const std::vector<engine::Text> lines = engine::Split(text, u'\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    engine::Text line = lines[i];
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (line.empty() || line[0] == u'#') continue;
    // Skipped lines count too, so the number matches what an editor shows.
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    const std::vector<engine::Text> f = engine::Split(line, u'\t');
    if (f.size() < 3) {
      result.error = where + "needs uniqueId, displayName and folder separated by tabs";
      return result;
    }
    // Field 1, the display name, may be empty.
    if (f[0].empty() || f[2].empty()) {
      result.error = where + "empty uniqueId or folder";
      return result;
    }
    if (GetSectionInfo(sections, f[0]) != nullptr) {
      result.error = where + "repeated section id " + engine::ToUtf8(f[0]);
      return result;
    }
    SectionInfo section;
    section.uniqueId = f[0];
    section.displayName = f[1];
    const std::string folder = engine::ToUtf8(f[2]);
    for (int level = 0; level < kMaxPuzzlesPerSection; ++level) {
      std::string path = CrosswordFilePath(folder, level);
      // Calling an empty std::function would throw, so without a callback the probe ends at once
      // and the section fails below as having no puzzle file.
      if (!exists || !exists(path)) break;
      section.crosswordFiles.push_back(std::move(path));
    }
    if (section.crosswordFiles.empty()) {
      result.error = where + "no puzzle file " + CrosswordFilePath(folder, 0);
      return result;
    }
    sections.push_back(std::move(section));
  }
  // Filled only after the last line has passed, so a failed result carries no sections.
  result.sections = std::move(sections);
  return result;
}

}  // namespace CrosswordGame
