#pragma once
// The word-grid levels' source table (data/levels.tsv) and the files made from it.
//   @pack<TAB>FOLDER<TAB>DISPLAY NAME     starts a pack; its levels follow in play order
//   :HINT                                starts a level of the pack: its theme line
//   WORD<TAB>EXPLANATION                 one word of the level with our short explanation; a word
//                                        explained earlier in the table may leave it out
// Blank lines and lines starting with '#' are skipped. The made files are the pack list
// (packs.txt: FOLDER<TAB>DISPLAY NAME<TAB>LEVEL COUNT per pack, in play order), one level file
// per level (FOLDER/level_NN.txt: the hint line, then one word per line) and the glossary
// (glossary.tsv: WORD<TAB>EXPLANATION, in code point order) that a found word's meaning is
// read from.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace TilefindContent {

struct SourceLevel {
  std::string hint;
  std::vector<std::string> words;
  int line = 0;
};

struct SourcePack {
  std::string folder;
  std::string displayName;
  std::vector<SourceLevel> levels;
  int line = 0;
};

struct LevelSource {
  std::vector<SourcePack> packs;
  std::map<std::string, std::string> explanations;  // word -> explanation
};

// Problems are appended to `errors` as "line N: message": a level before the first pack or a
// word before the first level, a malformed line, a level without a hint, with no words or with
// more than 8, a word that is not 2 to 4 characters, a word given twice within a pack, a word
// never explained or explained twice in different words, a pack without levels, a folder used
// twice.
LevelSource ParseLevelSource(std::string_view text, std::vector<std::string>& errors);

// Relative path -> file text, for every file the source makes.
std::map<std::string, std::string> MakeLevelFiles(const LevelSource& source);

// Name of a pack's level file (1-based index): "level_07.txt".
std::string LevelFileName(int index);

}  // namespace TilefindContent
