/*
 * Checks matching stages in two layers. The folder check walks the stage list, reads each file and
 * passes its text to the stage check, which parses it with the game's parser and tests texts,
 * recipes, level sizes and the reachable score. Back in the folder check, the pairs are parsed
 * again for rules that need more than one stage or the partner table. All problems go into the one
 * Report passed along, and a stage that cannot be read does not stop the others.
 */
#include "tools/content_checker/pairo_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/ui/picture_library.h"
#include "games/pairo/pairo_game_controller.h"
#include "games/pairo/pairo_scenes.h"
#include "games/pairo/pairo_stage_file.h"
#include "tools/content_checker/partner_check.h"
#include "tools/content_checker/stage_content.h"
#include "tools/content_checker/text_file.h"
#include "games/common/game_assets.h"

namespace ContentChecker {
namespace {

using engine::Text;
using engine::ToUtf8;

// Counts the full-width space U+3000 as white space too. An empty text gives false, which also
// keeps front() and back() from being called on it.
bool HasEdgeSpace(const Text& t) {
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\u3000'; };
  return !t.empty() && (space(t.front()) || space(t.back()));
}

// `sets` maps each set of picture names to the line that first used it and must live for the whole
// stage. Because the key is a set, order and repeats do not matter: fish+wave and wave+fish are
// both {fish, wave}. A recipe with a wrong number of names still goes through the remaining tests,
// so one line can give several findings.
void CheckRecipe(const Pairo::StagePair& pair, const std::string& file, std::map<std::set<std::string>, int>& sets,
                 Report& report) {
  GameAssets::Register();  // the pictures content may name
  const std::string recipe = ToUtf8(pair.first);
  const std::vector<std::string> parts = engine::pictures::RecipeParts(recipe);
  if (parts.empty() || static_cast<int>(parts.size()) > engine::pictures::kMaxRecipeParts)
    report.Error(file, pair.line, "picture '" + recipe + "' needs one to three names joined by '+'");
  for (const std::string& part : parts)
    if (!engine::pictures::Has(part)) report.Error(file, pair.line, "picture '" + recipe + "' names no drawn picture '" + part + "'");
  const std::set<std::string> set(parts.begin(), parts.end());
  auto [it, fresh] = sets.emplace(set, pair.line);
  if (!fresh)
    report.Error(file, pair.line,
                 "picture '" + recipe + "' uses the same pictures as line " + std::to_string(it->second) +
                     ", so one picture would stand for two idioms");
}

}  // namespace

void CheckPairoStageText(engine::TextView text, bool pictureStage, const std::string& file, Report& report) {
  // The capture has to exist before the parser runs, because the parser's complaints reach the
  // report through this log.
  engine::LogCapture log;
  const Pairo::StageFile stage = Pairo::ParseStageFile(file, text);
  ReportLoggedProblems(log, file, report);
  if (stage.title.empty()) report.Error(file, 0, "the stage has no @title");
  // Stops here because the tests below work on pairs; going on would only add a score finding of 0
  // points.
  if (stage.pairs.empty()) {
    report.Error(file, 0, "the stage holds no pair");
    return;
  }

  std::map<Text, int> texts;  // card text -> line
  std::map<std::set<std::string>, int> pictureSets;
  for (const Pairo::StagePair& pair : stage.pairs) {
    for (const Text* field : {&pair.first, &pair.second})
      if (HasEdgeSpace(*field)) report.Error(file, pair.line, "'" + ToUtf8(*field) + "' has white space at an end");
    if (pictureStage) CheckRecipe(pair, file, pictureSets, report);
    // A picture stage's cards show the idiom only; a text stage's show both texts.
    std::vector<const Text*> faces{&pair.second};
    if (!pictureStage) faces.insert(faces.begin(), &pair.first);
    for (const Text* face : faces) {
      // emplace keeps the first line when the text is already there, so each repeat points back to
      // the first use. Both columns share the map, so a left text equal to a right text is caught
      // as well.
      auto [it, fresh] = texts.emplace(*face, pair.line);
      if (!fresh)
        report.Error(file, pair.line,
                     "'" + ToUtf8(*face) + "' appears twice in the stage (first at line " + std::to_string(it->second) + ")");
    }
  }

  Pairo::PairoGameController c;
  // The controller supplies the game's defaults and the stage overrides what it sets, so a stage
  // that sets only @pairsCount is compared with the default maximum.
  Pairo::ApplyStageSettings(stage, c);
  if (c.pairsCount > c.pairsMaximum)
    report.Error(file, 0,
                 "@pairsCount " + std::to_string(c.pairsCount) + " is above @pairsMaximum " + std::to_string(c.pairsMaximum));
  // Every pair counts once: 20 pairs at 70 points make 1400 and pass, 19 make 1330 and fail.
  const float full = static_cast<float>(stage.pairs.size()) * c.bonusPerLevel;
  if (full < kMatchingUnlockScore)
    report.Error(file, 0,
                 std::to_string(stage.pairs.size()) + " pairs at " + engine::FormatFloat(c.bonusPerLevel) +
                     " points make " + engine::FormatFloat(full) + ", below the unlock score " +
                     engine::FormatFloat(kMatchingUnlockScore));
}

void CheckPairoContent(const std::filesystem::path& contentDir, Report& report) {
  // Keyed by series first, so the same text may appear in two different series.
  std::map<std::string, std::map<Text, std::string>> seriesTexts;  // series -> text -> where first seen
  const PartnerTable partners = PartnerTable::Load(ShippedPartnerTablePath(), report);
  for (const StageScene& stage : ReadStageScenes(contentDir, "pairo", report)) {
    const std::optional<std::string> text = ReadTextFile(contentDir / stage.file);
    if (!text) {
      report.Error(stage.file, 0, "cannot be read");
      continue;
    }
    const Text content = engine::ToUtf16(*text);
    const bool pictures = Pairo::IsPictureStage(stage.scene);
    CheckPairoStageText(content, pictures, stage.file, report);
    // The second parse logs the same problems again; this capture keeps them off the normal log
    // and is not reported.
    engine::LogCapture quiet;  // parse problems were reported above
    auto& seen = seriesTexts[stage.series];
    const std::vector<Pairo::StagePair> pairs = Pairo::ParseStageFile(stage.file, content).pairs;
    if (!pictures) CheckSecondPartners(pairs, IsOppositeStage(stage.scene), partners, stage.file, report);
    for (const Pairo::StagePair& pair : pairs) {
      std::vector<const Text*> faces{&pair.second};
      if (!pictures) faces.insert(faces.begin(), &pair.first);
      for (const Text* face : faces) {
        auto [it, fresh] = seen.emplace(*face, stage.file + ":" + std::to_string(pair.line));
        // The prefix test skips a repeat whose first use is in this same file, since the stage
        // check has reported it. The colon ends the file name, so only the line number can differ.
        if (!fresh && it->second.rfind(stage.file + ":", 0) != 0)
          report.Error(stage.file, pair.line, "'" + ToUtf8(*face) + "' repeats within its series (also at " + it->second + ")");
      }
    }
  }
}

}  // namespace ContentChecker
