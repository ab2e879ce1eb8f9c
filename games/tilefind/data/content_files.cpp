/*
 * Turns tab-separated content text into packs and glossary entries, and loads each pack's level
 * files through the engine's resources. Both parsers take their numbered lines from one shared
 * filter, so a message names the line as counted in the file, skipped lines included. A bad line
 * adds a problem and the lines after it are still read. The loader parses the list first, logs its
 * problems, then fetches the level files pack by pack.
 */
#include "games/tilefind/data/content_files.h"

#include <cstdio>
#include <memory>
#include <set>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace Tavolin::Tilefind {
namespace {

// The lines of a file with their 1-based numbers, carriage returns dropped, blank lines and
// comments skipped.
std::vector<std::pair<int, std::string>> ContentLines(std::string_view text) {
  std::vector<std::pair<int, std::string>> out;
  const std::vector<std::string> lines = engine::Split(text, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark can stand only at the start of the text. Left in place, it would
    // hide a leading '#' or become part of the first folder or word.
    if (i == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // The blank test comes first, so line[0] is read only on a line that has one. A '#' after
    // leading spaces does not make a comment.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    out.emplace_back(static_cast<int>(i) + 1, line);
  }
  return out;
}

std::string Where(const std::string& origin, int line) { return origin + ":" + std::to_string(line) + ": "; }

}  // namespace

std::vector<PackEntry> ParsePackList(std::string_view text, const std::string& origin,
                                     std::vector<std::string>& problems) {
  std::vector<PackEntry> packs;
  std::set<std::string> folders;
  for (const auto& [n, line] : ContentLines(text)) {
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    if (f.size() != 3 || f[0].empty() || f[1].empty()) {
      problems.push_back(Where(origin, n) + "expected FOLDER<TAB>DISPLAY NAME<TAB>LEVEL COUNT");
      continue;
    }
    PackEntry p{f[0], engine::ToUtf16(f[1]), 0, n};
    if (!engine::ParseInt32(f[2], p.levelCount) || p.levelCount < 1) {
      problems.push_back(Where(origin, n) + "the level count '" + f[2] + "' is not a whole number of at least 1");
      continue;
    }
    // The folder is claimed only after the count has passed, so a line with a bad count leaves its
    // folder free for a later line.
    if (!folders.insert(p.folder).second) {
      problems.push_back(Where(origin, n) + "the folder '" + p.folder + "' is used by an earlier pack");
      continue;
    }
    packs.push_back(std::move(p));
  }
  return packs;
}

std::map<engine::Text, engine::Text> ParseGlossary(std::string_view text, const std::string& origin,
                                                   std::vector<std::string>& problems) {
  std::map<engine::Text, engine::Text> glossary;
  for (const auto& [n, line] : ContentLines(text)) {
    const std::vector<std::string> f = engine::Split(std::string_view(line), '\t');
    if (f.size() != 2 || f[0].empty() || f[1].empty()) {
      problems.push_back(Where(origin, n) + "expected WORD<TAB>EXPLANATION");
      continue;
    }
    // emplace leaves an existing key alone, so the first explanation stays.
    if (!glossary.emplace(engine::ToUtf16(f[0]), engine::ToUtf16(f[1])).second)
      problems.push_back(Where(origin, n) + "'" + f[0] + "' is explained twice");
  }
  return glossary;
}

std::string LevelFileName(int32_t index) {
  char name[32];
  // The number is padded to at least two digits and never cut: 7 gives level_07.txt, 100 gives
  // level_100.txt.
  std::snprintf(name, sizeof name, "level_%02d.txt", static_cast<int>(index));
  return name;
}

std::vector<PackInfo> LoadPackInfos(const engine::Resources& resources, const std::string& folder) {
  std::vector<PackInfo> infos;
  const std::string listPath = folder + "/packs.txt";
  const std::optional<std::string> list = resources.LoadBytes(listPath);
  if (!list) {
    engine::Log::Error("[TilefindContent] No pack list at " + listPath + "; there are no levels to play");
    return infos;
  }
  std::vector<std::string> problems;
  const std::vector<PackEntry> packs = ParsePackList(*list, listPath, problems);
  for (const std::string& p : problems) engine::Log::Warning("[TilefindContent] " + p + "; line skipped");
  for (const PackEntry& p : packs) {
    PackInfo info;
    info.displayName = p.displayName;
    for (int32_t i = 1; i <= p.levelCount; ++i) {
      const std::string path = folder + "/" + p.folder + "/" + LevelFileName(i);
      std::optional<engine::Text> text = resources.LoadText(path);
      // The files that are found close up over a gap: with level 2 of 3 missing, level 3 lands at
      // index 1. A pack that loses all its files is still added, with an empty list.
      if (!text) {
        engine::Log::Warning("[TilefindContent] Missing level file " + path + "; level skipped");
        continue;
      }
      info.levelFiles.push_back(std::make_shared<const TextAsset>(TextAsset{path, std::move(*text)}));
    }
    infos.push_back(std::move(info));
  }
  return infos;
}

}  // namespace Tavolin::Tilefind
