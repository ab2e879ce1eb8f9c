#pragma once
// The registry of content kinds. Each kind of content (crossword puzzles, scramble word
// lists, pair lists, word-grid levels, ...) has one check source file and one entry in
// content_kinds.cpp. The Traditional-forms check runs over every file of every kind.
#include <filesystem>
#include <vector>

#include "tools/content_checker/report.h"

namespace ContentChecker {

struct ContentKind {
  const char* name;    // for messages, e.g. "crossword"
  const char* folder;  // folder under the content root; a kind whose folder is missing is skipped
  void (*check)(const std::filesystem::path& contentDir, Report& report);
};

const std::vector<ContentKind>& ContentKinds();

// Runs every registered kind whose folder exists, then the Traditional-forms check over the
// whole content folder with the given allow-list.
void CheckAll(const std::filesystem::path& contentDir, const std::filesystem::path& allowList, Report& report);

}  // namespace ContentChecker
