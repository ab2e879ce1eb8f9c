#pragma once
// The stage lists of the content (content/jumbla/stages.txt, content/pairo/stages.txt): which
// stage scenes exist and the display name of each one's series. Lines are TAB-separated with
// the scene first; '#' starts a comment line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace engine {
class Resources;
}

namespace Menus {

struct StageListEntry {
  std::string scene;
  engine::Text seriesName;
};

// `seriesField` is the index of the series display name in a line (2 for the scramble list,
// 1 for the matching list). Malformed lines are logged with `source` and skipped.
std::vector<StageListEntry> ParseStageList(engine::TextView text, size_t seriesField, std::string_view source);

// Reads and parses a list from the content; empty (logged) when the file is missing.
std::vector<StageListEntry> LoadStageList(const engine::Resources& resources, const std::string& path,
                                          size_t seriesField);

// The display name listed for `scene`, if any.
std::optional<engine::Text> SeriesNameOf(const std::vector<StageListEntry>& list, std::string_view scene);

}  // namespace Menus
