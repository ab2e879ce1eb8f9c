#pragma once
// The hint rule of the scramble content: a sentence's text hint explains the saying in other
// words, so it never repeats one of the saying's parts of two or more characters (a hint that
// did would hand the player a tile and its place). One-character parts (事, 不, 有) are common
// words that a hint cannot always avoid.
#include <string>

#include "games/jumbla/jumbla_stage_file.h"
#include "tools/content_checker/report.h"

namespace ContentChecker {

void CheckHintRepeatsNoPart(const Jumbla::StageEntry& entry, const std::string& file, Report& report);

}  // namespace ContentChecker
