/*
 * Turns tab-separated stage lists into scene and series name pairs and looks names up in them.
 * Loading reads the text and passes it to the parser, with the path as the source named in
 * warnings.
 */
#include "games/menus/stage_list.h"

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace Menus {

std::vector<StageListEntry> ParseStageList(engine::TextView text, size_t seriesField, std::string_view source) {
  std::vector<StageListEntry> out;
  int lineNumber = 0;
  for (engine::Text& line : engine::Split(text, u'\n')) {
    // Counts blank and comment lines too, so a warning gives the line's real position in the text.
    ++lineNumber;
    // Drops the carriage return left by CRLF line ends.
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (line.empty() || line.front() == u'#') continue;
    std::vector<engine::Text> fields = engine::Split(line, u'\t');
    // The size check comes first because it guards the index: a series field of 2 needs at least
    // three fields.
    if (fields.size() <= seriesField || fields[0].empty() || fields[seriesField].empty()) {
      engine::Log::Warning("[StageList] " + std::string(source) + ":" + std::to_string(lineNumber) +
                           ": expected a scene and a series name separated by tabs; line skipped");
      continue;
    }
    out.push_back({engine::ToUtf8(fields[0]), std::move(fields[seriesField])});
  }
  return out;
}

std::vector<StageListEntry> LoadStageList(const engine::Resources& resources, const std::string& path,
                                          size_t seriesField) {
  std::optional<engine::Text> text = resources.LoadText(path);
  if (!text) {
    engine::Log::Warning("[StageList] Missing stage list " + path + "; the menus use their built-in names");
    return {};
  }
  return ParseStageList(*text, seriesField, path);
}

std::optional<engine::Text> SeriesNameOf(const std::vector<StageListEntry>& list, std::string_view scene) {
  // The first match wins if a scene is listed twice.
  for (const StageListEntry& e : list)
    if (e.scene == scene) return e.seriesName;
  return std::nullopt;
}

}  // namespace Menus
