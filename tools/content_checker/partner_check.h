#pragma once
// The second-partner check of the matching game: within one text stage no card may fit two
// partners. Which idioms mean nearly the same, and which are opposites, comes from a reviewed
// table (tools/content_checker/partner_groups.tsv):
//   near<TAB>idiom idiom ...             every two members are near-synonyms
//   opposite<TAB>idiom ...<TAB>idiom ...  every member of one side is an opposite of every member
//                                          of the other side, and so is every near-synonym of it
// In any text stage, a card that is a near-synonym of a card of another pair fits that pair's
// partner too. In an opposite-meaning stage, a card that is an opposite of a card of another
// pair is a second partner of it.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"
#include "games/pairo/pairo_stage_file.h"
#include "tools/content_checker/report.h"

namespace ContentChecker {

class PartnerTable {
 public:
  // Reads the table; a missing file and malformed lines are findings.
  static PartnerTable Load(const std::filesystem::path& path, Report& report);

  void AddNearGroup(const std::vector<engine::Text>& members);
  void AddOpposites(const std::vector<engine::Text>& sideA, const std::vector<engine::Text>& sideB);

  bool NearSynonyms(const engine::Text& a, const engine::Text& b) const;
  bool Opposites(const engine::Text& a, const engine::Text& b) const;

 private:
  std::map<engine::Text, std::set<engine::Text>> near_;
  std::vector<std::pair<std::vector<engine::Text>, std::vector<engine::Text>>> opposites_;
};

// The shipped table.
std::filesystem::path ShippedPartnerTablePath();

// True for the opposite-meaning stages ("Tebo_GameTextTextD", "Tebo_GameTextTextD2", ...).
bool IsOppositeStage(std::string_view sceneName);

// Finds every card of a text stage's pairs that fits a partner of another pair; `file` names the
// stage file in findings, at the later of the two lines.
void CheckSecondPartners(const std::vector<Pairo::StagePair>& pairs, bool oppositeStage, const PartnerTable& table,
                         const std::string& file, Report& report);

}  // namespace ContentChecker
