/*
 * Gathers the Chinese lines of a content folder and tests them in two passes, first against a
 * table of variants, then against opencc's output. The lines, their sources and their normalised
 * forms sit in parallel vectors, so one index ties a result back to its file and line. Every
 * gathered line goes to opencc in a single process through temporary files, which works only
 * because the line count is verified on return. The normalised forms from the first pass are
 * needed by the second, to accept lines where opencc and the table disagree. Problems end up as
 * findings in the shared Report.
 */
#include "tools/content_checker/traditional_check.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/core/text.h"
#include "tools/content_checker/text_file.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that opencc
// inherits this process's environment.
extern char** environ;

namespace ContentChecker {
namespace {

// Keeps empty lines, because callers turn an index into a line number by adding one. One trailing
// carriage return is dropped, so CRLF and LF files give equal strings for the allow-list lookup
// and the opencc comparison.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines = engine::Split(std::string_view(text), '\n');
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

// A temporary file that is removed when this goes out of scope.
class TempFile {
 public:
  TempFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "content_checker_XXXXXX").string();
    // mkstemp creates the file and overwrites the X's in pattern with the name it chose. Only the
    // name is needed afterwards, so the descriptor is closed at once; on failure path_ stays
    // empty, which is what ConvertS2tw tests.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
      close(fd);
      path_ = pattern;
    }
  }
  ~TempFile() {
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  // A copy would hold the same path, and the first of the two to be destroyed would delete the
  // file under the other.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs opencc without a shell; its own output goes to /dev/null. Returns the exit status.
int RunOpencc(const std::string& config, const std::string& in, const std::string& out) {
  std::vector<std::string> args = {"opencc", "-c", config, "-i", in, "-o", out};
  // These pointers refer to the strings in args, so args must not change or go away before the
  // spawn. The closing null marks the end of the argument array.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "opencc", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // Waiting also reaps the child. A failed spawn, a failed wait and death by a signal all come
  // back as -1, which cannot collide with a real exit status of 0 to 255.
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool HasChineseText(const std::string& utf8) {
  for (char16_t c : engine::ToUtf16(utf8)) {
    if (c >= 0x2E80 && c < 0xD800) return true;  // CJK radicals up to the Hangul syllables
    // A high surrogate alone decides, without decoding the pair, so any character beyond U+FFFF
    // counts.
    if (c >= 0xD800 && c <= 0xDBFF) return true;  // supplementary planes: CJK extensions
    if (c >= 0xF900 && c <= 0xFAFF) return true;  // compatibility ideographs
    if (c >= 0xFF00 && c <= 0xFFEF) return true;  // full-width forms
  }
  return false;
}

AllowList LoadAllowList(const std::filesystem::path& path, Report& report) {
  AllowList list;
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) return list;
  const std::vector<std::string> lines = SplitLines(*text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '#') continue;
    // The last tab is the separator because a content line may hold tabs itself: 'a<TAB>b<TAB>why'
    // allows the line 'a<TAB>b' for the reason 'why'. The reason therefore cannot contain a tab.
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) {
      report.Error(path.string(), static_cast<int>(i) + 1, "an allow-list line needs the line text, a tab and the reason");
      continue;
    }
    // The key is the whole line, compared byte for byte later. If a line text is listed twice, the
    // later reason replaces the earlier one.
    list[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return list;
}

VariantTable VariantTable::Load(const std::filesystem::path& path, Report& report) {
  VariantTable table;
  const std::string file = path.string();
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    report.Error(file, 0, "cannot read the variant table");
    return table;
  }
  const std::vector<std::string> lines = SplitLines(*text);
  std::map<engine::Text, int> seen;  // variant -> line
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const int number = static_cast<int>(i) + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = engine::Split(std::string_view(line), '\t');
    if (fields.size() != 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) {
      report.Error(file, number, "a variant line needs the variant, a tab, the standard form, a tab and the reason");
      continue;
    }
    VariantEntry entry{engine::ToUtf16(fields[0]), engine::ToUtf16(fields[1]), fields[2], number};
    if (entry.variant == entry.standard) {
      report.Error(file, number, "'" + fields[0] + "' is listed as its own standard form");
      continue;
    }
    // emplace leaves an existing key alone, so for a duplicate, it->second is still the line of
    // the first entry, and that first entry is the one kept.
    auto [it, fresh] = seen.emplace(entry.variant, number);
    if (!fresh) {
      report.Error(file, number, "'" + fields[0] + "' is listed twice (first at line " + std::to_string(it->second) + ")");
      continue;
    }
    table.Add(std::move(entry));
  }
  // A standard form that the table would rewrite again makes the table disagree with itself.
  for (const VariantEntry& entry : table.Entries()) {
    const engine::Text again = table.Normalise(entry.standard);
    if (again != entry.standard)
      report.Error(file, entry.line,
                   "the standard form '" + engine::ToUtf8(entry.standard) + "' holds a listed variant (it would become '" +
                       engine::ToUtf8(again) + "')");
  }
  return table;
}

// Replaced text is not scanned again, so a standard form is copied out as it stands. The pointers
// put in `used` refer to entries_ and become invalid if Add makes the vector grow.
engine::Text VariantTable::Normalise(engine::TextView text, std::vector<const VariantEntry*>* used) const {
  engine::Text out;
  size_t i = 0;
  while (i < text.size()) {
    const VariantEntry* best = nullptr;
    for (const VariantEntry& entry : entries_) {
      if (entry.variant.size() > text.size() - i) continue;
      if (text.compare(i, entry.variant.size(), entry.variant) != 0) continue;
      // Two different entries of equal length cannot both match at one position, so the strict
      // comparison only matters for duplicates, where the first stays.
      if (!best || entry.variant.size() > best->variant.size()) best = &entry;
    }
    if (!best) {
      out.push_back(text[i++]);
      continue;
    }
    out += best->standard;
    // Progress depends on the variant not being empty: a zero length would match everywhere and
    // leave i where it is, looping for ever. Load refuses empty fields; direct callers of Add must
    // do the same.
    i += best->variant.size();
    // Each entry is noted once, in order of first use, however often it applies.
    if (used && std::find(used->begin(), used->end(), best) == used->end()) used->push_back(best);
  }
  return out;
}

std::filesystem::path ShippedVariantTablePath() { return CONTENT_CHECKER_VARIANT_TABLE; }

std::optional<std::vector<std::string>> ConvertS2tw(const std::vector<std::string>& lines, std::string& error) {
  TempFile in, out;
  if (in.path().empty() || out.path().empty()) {
    error = "cannot make a temporary file for opencc";
    return std::nullopt;
  }
  {
    // The stream's block ends before opencc starts, so its buffer is flushed and the file closed
    // by the time the other process reads it.
    std::ofstream file(in.path(), std::ios::binary);
    for (const std::string& line : lines) file << line << '\n';
    if (!file) {
      error = "cannot write the opencc input file";
      return std::nullopt;
    }
  }
  int status = RunOpencc("s2tw.json", in.path(), out.path());
  // Any failure leads to the second attempt with the full path, and the error text below describes
  // that second result.
  if (status != 0) status = RunOpencc("/usr/share/opencc/s2tw.json", in.path(), out.path());
  if (status != 0) {
    error = status < 0 ? "cannot run opencc (Debian package opencc)" : "opencc -c s2tw.json failed";
    return std::nullopt;
  }
  const std::optional<std::string> converted = ReadTextFile(out.path());
  if (!converted) {
    error = "cannot read the opencc output";
    return std::nullopt;
  }
  std::vector<std::string> result = SplitLines(*converted);
  // The newline after the last line leaves one empty piece at the end. Only that one is dropped,
  // so a genuine empty last line still counts.
  if (!result.empty() && result.back().empty()) result.pop_back();
  // Callers index the result by input line, so a different count would attach conversions to the
  // wrong lines. It also means an input string must not contain a newline.
  if (result.size() != lines.size()) {
    error = "opencc returned " + std::to_string(result.size()) + " lines for " + std::to_string(lines.size());
    return std::nullopt;
  }
  return result;
}

void CheckTraditionalForms(const std::filesystem::path& contentDir, const std::filesystem::path& allowListPath,
                           Report& report) {
  CheckTraditionalForms(contentDir, allowListPath, ShippedVariantTablePath(), report);
}

void CheckTraditionalForms(const std::filesystem::path& contentDir, const std::filesystem::path& allowListPath,
                           const std::filesystem::path& variantTablePath, Report& report) {
  struct Source {
    std::string file;
    int line;
  };
  std::vector<std::string> lines;
  std::vector<Source> sources;

  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // An error ends the walk, and the files gathered up to then are still checked after the finding
  // is reported.
  for (auto it = std::filesystem::recursive_directory_iterator(contentDir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  if (ec) report.Error(contentDir.string(), 0, "cannot list the content folder: " + ec.message());
  // Directory order is unspecified; sorting gives findings a stable order.
  std::sort(files.begin(), files.end());

  for (const std::filesystem::path& path : files) {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text || text->find('\0') != std::string::npos) continue;  // unreadable or binary
    const std::string name = path.lexically_relative(contentDir).generic_string();
    const std::vector<std::string> fileLines = SplitLines(*text);
    for (size_t i = 0; i < fileLines.size(); ++i) {
      if (!HasChineseText(fileLines[i])) continue;
      lines.push_back(fileLines[i]);
      sources.push_back({name, static_cast<int>(i) + 1});
    }
  }
  // With no Chinese text, neither the allow-list nor the table is read, so faults in those files
  // go unreported here.
  if (lines.empty()) return;

  const AllowList allow = LoadAllowList(allowListPath, report);
  const VariantTable variants = VariantTable::Load(variantTablePath, report);
  std::vector<engine::Text> standard;  // each line in the table's standard forms
  standard.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const engine::Text text = engine::ToUtf16(lines[i]);
    std::vector<const VariantEntry*> used;
    // Pushed before the early continue so that standard[i] exists for every line. The allow-list
    // is not consulted in this pass: an allowed line with a listed variant is still a finding.
    standard.push_back(variants.Normalise(text, &used));
    if (used.empty()) continue;
    std::string what;
    for (const VariantEntry* entry : used) {
      if (!what.empty()) what += "; ";
      what += "'" + engine::ToUtf8(entry->variant) + "' -> '" + engine::ToUtf8(entry->standard) + "' (" + entry->reason + ")";
    }
    report.Error(sources[i].file, sources[i].line,
                 "variant form where the standard form is required: " + what + "; write: " + engine::ToUtf8(standard.back()));
  }

  std::string error;
  const std::optional<std::vector<std::string>> converted = ConvertS2tw(lines, error);
  if (!converted) {
    report.Error(contentDir.string(), 0, "Traditional-forms check not run: " + error);
    return;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if ((*converted)[i] == lines[i] || allow.count(lines[i])) continue;
    // OpenCC's Taiwan phrases may prefer a variant the table overrides.
    if (variants.Normalise(engine::ToUtf16((*converted)[i])) == standard[i]) continue;
    report.Error(sources[i].file, sources[i].line,
                 "not in Taiwan Traditional forms; opencc s2tw gives: " + (*converted)[i]);
  }
}

}  // namespace ContentChecker
