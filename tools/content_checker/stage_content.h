#pragma once
// What the scramble and matching content checks share: the stage list of a game's folder
// (stages.txt, read by the games' stage-list reader) against the stage files beside it, and the warnings a
// game's own parser logs, turned into findings at their lines.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/content_checker/report.h"

namespace ContentChecker {

struct StageScene {
  std::string scene;   // "Tebo_GameCY2"
  std::string series;  // the series ("CY")
  std::string file;    // "<folder>/<scene>.txt", as findings name it
};

// Reads `folder`/stages.txt with the games' reader (every line it skips is a finding) and checks
// it against the stage files (Tebo_Game*.txt) of the folder: every listed scene has its file,
// every stage file is listed. A folder with neither a list nor stage files holds no stages and
// gives no finding.
std::vector<StageScene> ReadStageScenes(const std::filesystem::path& contentDir, const std::string& folder,
                                        Report& report);

// Warnings and errors of `log` that name `file` ("[Tag] file:12: what") become findings at their
// line; others become findings of the whole file.
void ReportLoggedProblems(const engine::LogCapture& log, const std::string& file, Report& report);

}  // namespace ContentChecker
