#pragma once
// Checks of the scramble content: content/jumbla/stages.txt and every stage's word list.
#include <filesystem>
#include <string>

#include "engine/core/text.h"
#include "tools/content_checker/report.h"

namespace ContentChecker {

// Best score that opens the next scramble stage.
inline constexpr float kScrambleUnlockScore = 1000;

// Checks one stage file's text: it parses with the game's parser, no entry is empty or
// repeated, a sentence has 3 to 5 distinct, non-empty parts, every entry's unit count is one
// the levels reach, and the entries the game plays reach the unlock score with the stage's
// bonusPerLevel. `file` names the file in findings.
void CheckJumblaStageText(engine::TextView text, const std::string& file, Report& report);

// Checks the stage list and every stage file under contentDir/jumbla; an entry also may not
// repeat within its series.
void CheckJumblaContent(const std::filesystem::path& contentDir, Report& report);

}  // namespace ContentChecker
