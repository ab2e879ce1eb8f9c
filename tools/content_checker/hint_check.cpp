/*
 * Reports each part of a sentence that its hint repeats word for word; idioms and empty hints pass
 * at once.
 */
#include "tools/content_checker/hint_check.h"

#include "games/jumbla/word_units.h"

namespace ContentChecker {

void CheckHintRepeatsNoPart(const Jumbla::StageEntry& entry, const std::string& file, Report& report) {
  if (entry.textHint.empty() || !Jumbla::IsSentence(entry.word)) return;
  for (const engine::Text& part : Jumbla::TileTexts(entry.word)) {
    // The length test comes first, so one-character parts are skipped even when the hint holds
    // them.
    if (part.size() < 2 || entry.textHint.find(part) == engine::Text::npos) continue;
    report.Error(file, entry.line,
                 "the hint of '" + engine::ToUtf8(entry.word) + "' repeats its part '" + engine::ToUtf8(part) +
                     "'; say it in other words");
  }
}

}  // namespace ContentChecker
