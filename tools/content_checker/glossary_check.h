#pragma once
// Checks of the glossary (content/glossary/glossary.tsv): its form (8 columns, unique keys
// without spaces, a valid kind), its readings (one valid toned syllable per Han character of the
// key, the zhuyin column the syllables' zhuyin), a non-empty explanation, an example for every
// 成語 that uses the idiom as written, and an entry for every item the games teach. The Traditional-forms check covers the
// file like every content file.
//
// A file the glossary tool made as a draft (a comment line starting "# draft:") may still lack
// entries and examples while the writers work: those two rules are then warnings, printed and
// handed back, not findings.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "tools/content_checker/report.h"

namespace ContentChecker {

// Checks the glossary's text. `taught` holds the keys of every item the games teach (the text
// without spaces); a key missing from the file is named. `file` names the file in findings.
void CheckGlossaryText(std::string_view text, const std::set<engine::Text>& taught, const std::string& file,
                       Report& report, std::vector<std::string>& warnings);

// Checks contentDir/glossary/glossary.tsv against the games' content under contentDir; prints
// the warnings.
void CheckGlossaryContent(const std::filesystem::path& contentDir, Report& report);

}  // namespace ContentChecker
