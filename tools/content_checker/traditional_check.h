#pragma once
// The Traditional-forms check: every line of Chinese text in every file under the content
// folder must come back unchanged from OpenCC's Simplified-to-Taiwan conversion (s2tw),
// unless the line is on the reviewed allow-list (line text <TAB> reason).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/content_checker/report.h"

namespace ContentChecker {

// Allowed line text -> the reviewer's reason.
using AllowList = std::map<std::string, std::string>;

// Reads an allow-list file; a missing file is an empty list. Malformed lines are findings.
AllowList LoadAllowList(const std::filesystem::path& path, Report& report);

// Converts the lines with one run of `opencc -c s2tw.json` (falling back to the config under
// /usr/share/opencc/). None, with `error` set, when opencc cannot be run.
std::optional<std::vector<std::string>> ConvertS2tw(const std::vector<std::string>& lines, std::string& error);

// True when the UTF-8 text holds a CJK character (U+2E80 and above, below the surrogates,
// plus the compatibility and extension planes).
bool HasChineseText(const std::string& utf8);

void CheckTraditionalForms(const std::filesystem::path& contentDir, const std::filesystem::path& allowListPath,
                           Report& report);

}  // namespace ContentChecker
