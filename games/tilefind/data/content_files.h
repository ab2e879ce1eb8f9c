#pragma once
// The word-grid content files under content/tilefind: the pack list (packs.txt), the level files
// it names, and the glossary of level words (glossary.tsv).
//   packs.txt     FOLDER<TAB>DISPLAY NAME<TAB>LEVEL COUNT per pack, in play order; the pack's
//                 levels are FOLDER/level_01.txt, level_02.txt, ... up to the count
//   glossary.tsv  WORD<TAB>EXPLANATION
// Blank lines and lines starting with '#' are skipped in both.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"
#include "games/tilefind/data/pack_info.h"

namespace engine {
class Resources;
}

namespace Tavolin::Tilefind {

struct PackEntry {
  std::string folder;
  engine::Text displayName;
  int32_t levelCount = 0;
  int line = 0;
};

// Problems go to `problems` as "ORIGIN:LINE: message": a line without three fields, an empty
// folder or name, a count that is not an integer of at least 1, a folder used twice.
std::vector<PackEntry> ParsePackList(std::string_view text, const std::string& origin,
                                     std::vector<std::string>& problems);

// Word -> explanation. Problems: a line without two fields, a word explained twice.
std::map<engine::Text, engine::Text> ParseGlossary(std::string_view text, const std::string& origin,
                                                   std::vector<std::string>& problems);

// "level_07.txt" for the 7th level of a pack.
std::string LevelFileName(int32_t index);

// The packs of `folder`/packs.txt with their level files, as the game manager takes them. A
// missing pack list, a bad line or a missing level file is logged ("[TilefindContent] ...") and
// skipped, so the game plays what it can.
std::vector<PackInfo> LoadPackInfos(const engine::Resources& resources, const std::string& folder = "tilefind");

}  // namespace Tavolin::Tilefind
