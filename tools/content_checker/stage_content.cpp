/*
 * Compares a game folder's stages.txt with the stage files beside it and returns the listed stages
 * whose files exist. The file names are gathered first, then the list is parsed under a log
 * capture whose warnings become findings, and a set of the listed scenes finally shows which files
 * the list leaves out.
 */
#include "tools/content_checker/stage_content.h"

#include <algorithm>
#include <set>

#include "games/timed/stage_list.h"
#include "tools/content_checker/text_file.h"

namespace ContentChecker {

std::vector<StageScene> ReadStageScenes(const std::filesystem::path& contentDir, const std::string& folder,
                                        Report& report) {
  namespace fs = std::filesystem;
  std::set<std::string> stageFiles;
  std::error_code ec;
  // With an error code given, a folder that cannot be opened yields an empty loop instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(contentDir / folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.rfind("Tebo_Game", 0) == 0 && entry.path().extension() == ".txt")
      stageFiles.insert(name);
  }
  const std::string listFile = folder + "/stages.txt";
  const std::optional<std::string> text = ReadTextFile(contentDir / listFile);
  std::vector<StageScene> out;
  if (!text) {
    if (!stageFiles.empty()) report.Error(listFile, 0, "missing: the stage files are listed nowhere");
    return out;
  }
  // The games' own reader and rules: what it logs and skips is a finding at its line.
  engine::LogCapture log;
  const TimedGame::StageList listed = TimedGame::ParseStageList(engine::ToUtf16(*text), listFile);
  ReportLoggedProblems(log, listFile, report);
  std::set<std::string> seen;
  for (const TimedGame::StageListEntry& e : listed.stages) {
    seen.insert(e.scene);
    StageScene stage{e.scene, e.series, folder + "/" + e.scene + ".txt"};
    if (!stageFiles.count(e.scene + ".txt")) {
      report.Error(stage.file, 0, "missing: listed in " + listFile + " but there is no such file");
      continue;
    }
    out.push_back(std::move(stage));
  }
  for (const std::string& name : stageFiles)
    if (!seen.count(name.substr(0, name.size() - 4)))
      report.Error(folder + "/" + name, 0, "not listed in " + listFile + ": no menu opens it");
  if (listed.stages.empty()) report.Error(listFile, 0, "lists no stage");
  return out;
}

void ReportLoggedProblems(const engine::LogCapture& log, const std::string& file, Report& report) {
  for (const engine::LogLine& l : log.Lines()) {
    if (l.level == engine::LogLevel::Info) continue;
    // The leading space keeps the name from matching as the tail of a longer path.
    const std::string at = " " + file + ":";
    const size_t where = l.text.find(at);
    if (where != std::string::npos) {
      const size_t digits = where + at.size();
      size_t end = digits;
      while (end < l.text.size() && l.text[end] >= '0' && l.text[end] <= '9') ++end;
      if (end > digits && l.text.compare(end, 2, ": ") == 0) {
        report.Error(file, std::stoi(l.text.substr(digits, end - digits)), l.text.substr(end + 2));
        continue;
      }
    }
    report.Error(file, 0, l.text);
  }
}

}  // namespace ContentChecker
