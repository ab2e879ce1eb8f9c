#pragma once
// The Traditional-forms check: every line of Chinese text in every file under the content
// folder must come back unchanged from OpenCC's Simplified-to-Taiwan conversion (s2tw),
// unless the line is on the reviewed allow-list (line text <TAB> reason).
//
// OpenCC's Taiwan phrase table prefers some common variants (唇, 樑, 昇, 唸, 秘) where the
// Ministry of Education's standard forms are others. The reviewed variant table
// (variant <TAB> standard <TAB> reason) overrides it: every line is also checked against the
// table, and a line that differs from OpenCC's output only by the table's standard forms passes.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/text.h"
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

// One reviewed variant: `variant` is replaced by `standard`. A one-character entry applies
// everywhere; a longer entry applies to that word only (事跡 -> 事蹟 while 足跡 stays).
struct VariantEntry {
  engine::Text variant;
  engine::Text standard;
  std::string reason;
  int line = 0;  // line in the table file
};

class VariantTable {
 public:
  // Reads a table file; a missing file is a finding (the check must not pass silently without
  // it). Malformed lines, an empty side, an entry equal to its standard, a variant listed twice
  // and a standard form that itself holds a listed variant are findings.
  static VariantTable Load(const std::filesystem::path& path, Report& report);

  void Add(VariantEntry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<VariantEntry>& Entries() const { return entries_; }

  // The text with every variant replaced by its standard form, longest entry first at each
  // position, scanning left to right. `used` (optional) receives the entries applied.
  engine::Text Normalise(engine::TextView text, std::vector<const VariantEntry*>* used = nullptr) const;

 private:
  std::vector<VariantEntry> entries_;
};

// The shipped table (tools/content_checker/variants.tsv).
std::filesystem::path ShippedVariantTablePath();

void CheckTraditionalForms(const std::filesystem::path& contentDir, const std::filesystem::path& allowListPath,
                           const std::filesystem::path& variantTablePath, Report& report);
// With the shipped variant table.
void CheckTraditionalForms(const std::filesystem::path& contentDir, const std::filesystem::path& allowListPath,
                           Report& report);

}  // namespace ContentChecker
