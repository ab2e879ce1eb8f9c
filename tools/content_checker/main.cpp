// content_checker CONTENT_DIR [--allow ALLOW_LIST]: checks every shipped content file and
// prints one line per problem. Exit status 0 when everything passes, 1 on findings, 2 on usage.
#include <iostream>
#include <string>

#include "tools/content_checker/content_kinds.h"
#include "tools/content_checker/crossword_play_check.h"

int main(int argc, char** argv) {
  std::string contentDir;
  std::string allowList = CONTENT_CHECKER_ALLOW_LIST;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A trailing --allow without a value fails this condition and is then treated as a folder name
    // by the branches below. When --allow is repeated, the last value wins.
    if (arg == "--allow" && i + 1 < argc) {
      allowList = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: content_checker CONTENT_DIR [--allow ALLOW_LIST]\n";
      return 0;
    } else if (contentDir.empty()) {
      contentDir = arg;
    } else {
      // A second folder name clears the first, so the empty test after the loop prints the usage
      // and returns 2.
      contentDir.clear();
      break;
    }
  }
  if (contentDir.empty()) {
    std::cerr << "usage: content_checker CONTENT_DIR [--allow ALLOW_LIST]\n";
    return 2;
  }
  if (!std::filesystem::is_directory(contentDir)) {
    std::cerr << contentDir << ": not a folder\n";
    return 2;
  }
  // This must come before CheckAll, since a play check installed later could not add to this run's
  // findings.
  ContentChecker::SetCrosswordPlayCheck(ContentChecker::MakeCrosswordPlayCheck());
  ContentChecker::Report report;
  ContentChecker::CheckAll(contentDir, allowList, report);
  std::cout << report.Format();
  if (!report.Empty()) {
    std::cout << report.Findings().size() << " problem(s) found\n";
    return 1;
  }
  std::cout << "content OK\n";
  return 0;
}
