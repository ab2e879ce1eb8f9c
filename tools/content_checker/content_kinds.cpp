/*
 * Holds the table that ties each kind of content to its folder and check function, and runs the
 * checks whose folders are there. CheckAll walks the table in order, then adds the
 * Traditional-forms check, with one Report collecting the findings.
 */
#include "tools/content_checker/content_kinds.h"

#include "tools/content_checker/crossword_check.h"
#include "tools/content_checker/glossary_check.h"
#include "tools/content_checker/jumbla_check.h"
#include "tools/content_checker/pairo_check.h"
#include "tools/content_checker/tilefind_check.h"
#include "tools/content_checker/traditional_check.h"

namespace ContentChecker {

const std::vector<ContentKind>& ContentKinds() {
  static const std::vector<ContentKind> kinds = {
      {"crossword", "crossword", &CheckCrosswordContent},
      {"scramble", "jumbla", &CheckJumblaContent},
      {"matching", "pairo", &CheckPairoContent},
      {"word-grid", "tilefind", &CheckTilefindContent},
      {"glossary", "glossary", &CheckGlossaryContent},
  };
  return kinds;
}

void CheckAll(const std::filesystem::path& contentDir, const std::filesystem::path& allowList, Report& report) {
  for (const ContentKind& kind : ContentKinds()) {
    // The check gets the content root, not the kind's own folder.
    if (std::filesystem::is_directory(contentDir / kind.folder)) kind.check(contentDir, report);
  }
  CheckTraditionalForms(contentDir, allowList, report);
}

}  // namespace ContentChecker
