/*
 * Reads the partner table and uses it to find cards that would fit two pairs of one stage. Load
 * turns each valid line into a near group or an opposite line, then compares the two kinds once
 * all lines are in. Near-synonyms are stored as direct links, whereas opposites are worked out at
 * each query through those links. CheckSecondPartners asks both questions for cards of different
 * pairs.
 */
#include "tools/content_checker/partner_check.h"

#include <algorithm>

#include "tools/content_checker/text_file.h"

namespace ContentChecker {
namespace {

using engine::Text;
using engine::ToUtf8;

// Space-separated idioms of one table field; empty parts are dropped.
std::vector<Text> Members(const std::string& field) {
  // Dropping empty parts means that doubled or trailing spaces do not count as idioms.
  std::vector<Text> out;
  for (const std::string& part : engine::Split(std::string_view(field), ' '))
    if (!part.empty()) out.push_back(engine::ToUtf16(part));
  return out;
}

// Takes a copy because it sorts; equal idioms then stand side by side, where adjacent_find sees
// them.
bool HasRepeat(std::vector<Text> members) {
  std::sort(members.begin(), members.end());
  return std::adjacent_find(members.begin(), members.end()) != members.end();
}

}  // namespace

PartnerTable PartnerTable::Load(const std::filesystem::path& path, Report& report) {
  PartnerTable table;
  const std::string file = path.string();
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    report.Error(file, 0, "cannot read the partner table");
    return table;
  }
  const std::vector<std::string> lines = engine::Split(std::string_view(*text), '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // Removes the carriage return of a CRLF file, which would otherwise become part of the last
    // idiom.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const int number = static_cast<int>(i) + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = engine::Split(std::string_view(line), '\t');
    if (fields[0] == "near") {
      const std::vector<Text> members = fields.size() == 2 ? Members(fields[1]) : std::vector<Text>{};
      if (members.size() < 2) {
        report.Error(file, number, "a near line needs 'near', a tab and at least two idioms separated by spaces");
        continue;
      }
      // The group is still added: AddNearGroup links only different idioms, so a repeat changes
      // nothing.
      if (HasRepeat(members)) report.Error(file, number, "an idiom appears twice in the group");
      table.AddNearGroup(members);
    } else if (fields[0] == "opposite") {
      const std::vector<Text> a = fields.size() == 3 ? Members(fields[1]) : std::vector<Text>{};
      const std::vector<Text> b = fields.size() == 3 ? Members(fields[2]) : std::vector<Text>{};
      if (a.empty() || b.empty()) {
        report.Error(file, number, "an opposite line needs 'opposite', a tab, one side's idioms, a tab and the other side's");
        continue;
      }
      std::vector<Text> both = a;
      both.insert(both.end(), b.begin(), b.end());
      // Both sides are tested together, so an idiom on both is caught too. Unlike a near group the
      // line is dropped, as such an idiom would count as its own opposite.
      if (HasRepeat(both)) {
        report.Error(file, number, "an idiom appears twice on the opposite line");
        continue;
      }
      table.AddOpposites(a, b);
    } else {
      report.Error(file, number, "a table line starts with 'near' or 'opposite', not '" + fields[0] + "'");
    }
  }
  // A near-synonym that the table also calls an opposite makes the table disagree with itself.
  for (const auto& [idiom, group] : table.near_)
    for (const Text& other : group)
      if (idiom < other && table.Opposites(idiom, other))
        report.Error(file, 0, "'" + ToUtf8(idiom) + "' and '" + ToUtf8(other) + "' are both near-synonyms and opposites");
  return table;
}

// Links are made in both directions but not across groups: with lines "A B" and "B C", A and C do
// not become near-synonyms. An idiom is not linked to itself.
void PartnerTable::AddNearGroup(const std::vector<Text>& members) {
  for (const Text& a : members)
    for (const Text& b : members)
      if (a != b) near_[a].insert(b);
}

void PartnerTable::AddOpposites(const std::vector<Text>& sideA, const std::vector<Text>& sideB) {
  opposites_.emplace_back(sideA, sideB);
}

bool PartnerTable::NearSynonyms(const Text& a, const Text& b) const {
  const auto it = near_.find(a);
  return it != near_.end() && it->second.count(b) > 0;
}

// The two idioms must be on different sides, in either order. With near group "A B" and A opposite
// C, B and C are opposites as well, since B reaches A's side through one link.
bool PartnerTable::Opposites(const Text& a, const Text& b) const {
  // The idiom itself or one of its near-synonyms is on a side.
  auto onSide = [this](const Text& idiom, const std::vector<Text>& side) {
    return std::any_of(side.begin(), side.end(),
                       [&](const Text& member) { return member == idiom || NearSynonyms(member, idiom); });
  };
  return std::any_of(opposites_.begin(), opposites_.end(), [&](const auto& line) {
    return (onSide(a, line.first) && onSide(b, line.second)) || (onSide(a, line.second) && onSide(b, line.first));
  });
}

std::filesystem::path ShippedPartnerTablePath() { return CONTENT_CHECKER_PARTNER_TABLE; }

// A prefix test: Tebo_GameTextTextD2 matches, Tebo_GameTextText2 does not. A shorter name is
// compared whole and gives false.
bool IsOppositeStage(std::string_view sceneName) {
  constexpr std::string_view kPrefix = "Tebo_GameTextTextD";
  return sceneName.substr(0, kPrefix.size()) == kPrefix;
}

void CheckSecondPartners(const std::vector<Pairo::StagePair>& pairs, bool oppositeStage, const PartnerTable& table,
                         const std::string& file, Report& report) {
  // Each two pairs meet once, with i before j, so the finding falls on the later line and a pair's
  // own two texts are not compared. Up to four findings can come from two pairs, one per
  // combination of cards.
  for (size_t j = 1; j < pairs.size(); ++j) {
    for (size_t i = 0; i < j; ++i) {
      for (const Text* later : {&pairs[j].first, &pairs[j].second}) {
        for (const Text* earlier : {&pairs[i].first, &pairs[i].second}) {
          // Compares addresses rather than texts, so the other half is found even if both halves
          // read the same.
          const Text& partner = earlier == &pairs[i].first ? pairs[i].second : pairs[i].first;
          std::string why;
          if (table.NearSynonyms(*later, *earlier))
            why = "is a near-synonym of '" + ToUtf8(*earlier) + "'";
          else if (oppositeStage && table.Opposites(*later, *earlier))
            why = "is also an opposite of '" + ToUtf8(*earlier) + "'";
          else
            continue;
          report.Error(file, pairs[j].line,
                       "'" + ToUtf8(*later) + "' " + why + " (line " + std::to_string(pairs[i].line) + ", partner '" +
                           ToUtf8(partner) + "'), so a card fits two partners");
        }
      }
    }
  }
}

}  // namespace ContentChecker
