#pragma once
// Checks of the matching content: content/pairo/stages.txt and every stage's pair list.
#include <filesystem>
#include <string>

#include "engine/core/text.h"
#include "tools/content_checker/report.h"

namespace ContentChecker {

// Best score that opens the next matching stage.
inline constexpr float kMatchingUnlockScore = 1400;

// Checks one stage file's text: it parses with the game's parser, no field is empty or has
// white space at its ends, no text appears twice in the stage (a repeated text gives two
// cards one face or one key), the level sizes are consistent, and all pairs at the stage's
// bonusPerLevel reach the unlock score. A picture stage's recipes name drawable pictures and
// no two use the same set of pictures. `file` names the file in findings.
void CheckPairoStageText(engine::TextView text, bool pictureStage, const std::string& file, Report& report);

// Checks the stage list and every stage file under contentDir/pairo; a pair's texts also may
// not repeat within its series.
void CheckPairoContent(const std::filesystem::path& contentDir, Report& report);

}  // namespace ContentChecker
