// glossary_content: makes the glossary (content/glossary/glossary.tsv) and its licence notice.
//   glossary_content CONTENT_DIR [--dict FILE] [--polyphones FILE] [--standard FILE]
//                    [--check] [--allow-unresolved] [--list-polyphones]
// Reads what the games teach and the writers' files (CONTENT_DIR/glossary/written_*.tsv), reads
// every key with the pinyin dictionary of rime-data-terra-pinyin and our reviewed tables, and
// writes CONTENT_DIR/glossary/glossary.tsv and NOTICE, with a report of what it did.
//   --check             writes nothing; compares the files on disk with what would be made
//   --allow-unresolved  leaves out entries without a complete reading or an explanation
//                       instead of failing (for drafts; the shipped file has every entry)
//   --list-polyphones   prints the polyphonic characters no table line settles, for the
//                       reviewer, and writes nothing
// Exit status: 0 done (or up to date), 1 problems or differences, 2 usage, 77 the dictionary is
// not installed (--check skips then).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/glossary_content/glossary.h"
#include "tools/glossary_content/notice.h"

namespace fs = std::filesystem;
using namespace GlossaryContent;

namespace {

constexpr int kSkipped = 77;
const char* const kDefaultDictionary = "/usr/share/rime-data/terra_pinyin.dict.yaml";
const char* const kDebianCopyright = "/usr/share/doc/rime-data-terra-pinyin/copyright";

const char* const kUsage =
    "usage: glossary_content CONTENT_DIR [--dict FILE] [--polyphones FILE] [--standard FILE]\n"
    "                        [--check] [--allow-unresolved] [--list-polyphones]\n";

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string. Callers
// depend on the difference to tell a missing file from one with other contents. Binary mode keeps
// line ends as they are, which the exact comparison of --check needs.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The error from creating the directory is ignored on purpose of the flow: if the directory is
// still absent, opening the file fails and the stream's state gives false. An existing file is
// emptied as soon as it is opened.
bool WriteFile(const fs::path& path, const std::string& text) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// The defaults hold unless main overrides them. The two table paths start from a directory fixed
// at compile time, so they do not depend on the working directory.
struct Options {
  fs::path content;
  fs::path dictionary = kDefaultDictionary;
  fs::path polyphones = fs::path(GLOSSARY_CONTENT_DATA_DIR) / "polyphones.tsv";
  fs::path standard = fs::path(GLOSSARY_CONTENT_DATA_DIR) / "standard_readings.tsv";
  bool check = false;
  bool allowUnresolved = false;
  bool listPolyphones = false;
};

// Works for any table type whose Parse takes the text and an error list. All errors are printed
// before giving up, so one run shows every bad line, and a table with even one error is not
// returned.
template <typename T>
std::optional<T> LoadTable(const fs::path& path, T (*parse)(std::string_view, std::vector<std::string>&)) {
  const std::optional<std::string> text = ReadFile(path);
  if (!text) {
    std::cout << path.string() << ": cannot read\n";
    return std::nullopt;
  }
  std::vector<std::string> errors;
  T table = parse(*text, errors);
  for (const std::string& e : errors) std::cout << path.string() << ": " << e << "\n";
  if (!errors.empty()) return std::nullopt;
  return table;
}

// Loads everything first, builds in memory, reports, and only then touches the output files, so
// each earlier return leaves them as they were. The tables and the taught items are locals that
// outlive the build, because BuildInput only points to them.
int Run(const Options& o) {
  const std::optional<std::string> dictText = ReadFile(o.dictionary);
  if (!dictText) {
    std::cout << o.dictionary.string() << ": not found (Debian package rime-data-terra-pinyin)\n";
    return o.check ? kSkipped : 1;
  }
  std::vector<std::string> errors;
  const ReadingDictionary dictionary = ReadingDictionary::Parse(*dictText, errors);
  for (const std::string& e : errors) std::cout << o.dictionary.string() << ": " << e << "\n";
  if (!errors.empty()) return 1;
  const std::optional<PolyphoneTable> polyphones = LoadTable(o.polyphones, &PolyphoneTable::Parse);
  const std::optional<StandardReadings> standard = LoadTable(o.standard, &StandardReadings::Parse);
  if (!polyphones || !standard) return 1;

  // The error list is used again here; it is known to be empty, since the function has already
  // returned if the dictionary had errors.
  const TaughtItems taught = ReadTaughtItems(o.content, errors);
  for (const std::string& e : errors) std::cout << e << "\n";
  if (!errors.empty()) return 1;

  BuildInput input;
  input.taught = &taught;
  input.dictionary = &dictionary;
  input.polyphones = &*polyphones;
  input.standard = &*standard;
  std::vector<std::string> warnings;
  std::vector<fs::path> writtenFiles;
  std::error_code ec;
  // With the error code given, a missing glossary directory yields an empty loop instead of an
  // exception, and the build goes on with no written lines.
  for (const auto& e : fs::directory_iterator(o.content / "glossary", ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("written_", 0) == 0 && name.ends_with(".tsv")) writtenFiles.push_back(e.path());
  }
  // Directory order is unspecified, and BuildGlossary keeps the first line for a key. Sorting by
  // path makes the same file win on every run.
  std::sort(writtenFiles.begin(), writtenFiles.end());
  for (const fs::path& f : writtenFiles) {
    const std::optional<std::string> text = ReadFile(f);
    if (!text) {
      // An unreadable writers' file is only a warning; its items then fall back to the games'
      // texts.
      warnings.push_back(f.string() + ": cannot read");
      continue;
    }
    std::vector<WrittenEntry> lines = ParseWritten(*text, f.string(), warnings);
    input.written.insert(input.written.end(), lines.begin(), lines.end());
  }

  BuildResult result = BuildGlossary(input);
  // Reading and parsing warnings go in front of those from the build, in the order the work was
  // done.
  result.warnings.insert(result.warnings.begin(), warnings.begin(), warnings.end());

  // Returns 0 even if there are problems, since this mode only lists; none of the other warnings
  // are printed.
  if (o.listPolyphones) {
    for (const std::string& u : result.unresolved) std::cout << u << "\n";
    std::cout << result.unresolved.size() << " polyphonic position(s) not settled\n";
    return 0;
  }

  const std::string report =
      std::to_string(taught.items.size()) + " items taught; " + std::to_string(input.written.size()) +
      " written lines in " + std::to_string(writtenFiles.size()) + " file(s)\n" +
      std::to_string(result.fellBack) + " entries fell back to a game's text (word grid " +
      std::to_string(result.fellBackBySource[0]) + ", scramble " + std::to_string(result.fellBackBySource[1]) +
      ", crossword " + std::to_string(result.fellBackBySource[2]) + ", none " +
      std::to_string(result.fellBackBySource[3]) + ")\n" + std::to_string(result.settledByTable) +
      " character readings settled by the polyphone table; " + std::to_string(result.unresolved.size()) +
      " unsettled\n" + std::to_string(result.entries.size()) + " entries, " +
      std::to_string(result.idiomsWithoutExample) + " 成語 without an example\n";
  for (const std::string& w : result.warnings) std::cout << "warning: " << w << "\n";
  for (const std::string& l : result.unusedTableLines) std::cout << "warning: polyphone table " << l << ": not used\n";
  // The same problems are printed in both modes; the prefix tells whether they stop the run or
  // merely shorten the file.
  for (const std::string& p : result.problems) std::cout << (o.allowUnresolved ? "left out: " : "error: ") << p << "\n";
  std::cout << report;
  // The count is of items, not of printed problems: an item lacking both a reading and an
  // explanation prints two lines but counts once.
  if (!result.problems.empty() && !o.allowUnresolved) {
    std::cout << result.leftOut << " entr(y/ies) without a complete reading or explanation; nothing written\n";
    return 1;
  }

  // This file is optional. If it cannot be read, MakeNotice gets an empty string and leaves its
  // section out, so the expected NOTICE depends on whether the file is present.
  const std::optional<std::string> copyright = ReadFile(kDebianCopyright);
  // The map orders names by character code, so NOTICE is handled before glossary.tsv. If NOTICE
  // cannot be written, the glossary is not touched.
  const std::map<std::string, std::string> files = {
      {"glossary.tsv", FormatGlossary(result.entries, result.leftOut, result.idiomsWithoutExample)},
      {"NOTICE", MakeNotice(dictionary.HeaderComments(), copyright.value_or(""))}};
  const fs::path out = o.content / "glossary";
  int differences = 0;
  for (const auto& [name, text] : files) {
    const fs::path path = out / name;
    if (o.check) {
      // Checking goes on after a difference so that both files are reported in one run, while a
      // failed write below ends the run at once.
      const std::optional<std::string> have = ReadFile(path);
      if (!have) {
        std::cout << path.string() << ": missing\n";
        ++differences;
      } else if (*have != text) {
        std::cout << path.string() << ": differs from what the tool makes\n";
        ++differences;
      }
    } else if (!WriteFile(path, text)) {
      std::cout << path.string() << ": cannot write\n";
      return 1;
    }
  }
  if (differences > 0) {
    std::cout << differences << " file(s) out of date; run the tool without --check\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o;
  std::vector<std::string> positional;
  // Arguments are taken in order, so --help ends the program at once, but an unknown option before
  // it gives the usage error instead.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--check") o.check = true;
    else if (a == "--allow-unresolved") o.allowUnresolved = true;
    else if (a == "--list-polyphones") o.listPolyphones = true;
    else if ((a == "--dict" || a == "--polyphones" || a == "--standard") && i + 1 < args.size()) {
      // Takes the next argument as the path, whatever it looks like. The reference a still names
      // the option after the increment. An option at the very end has no value, fails the test
      // above and ends in the usage error.
      const fs::path p = args[++i];
      (a == "--dict" ? o.dictionary : a == "--polyphones" ? o.polyphones : o.standard) = p;
    } else if (a.rfind("--", 0) == 0) {
      std::cerr << kUsage;
      return 2;
    } else {
      // Only a double dash marks an unknown option, so an argument such as -x is taken as a
      // directory name.
      positional.push_back(a);
    }
  }
  if (positional.size() != 1) {
    std::cerr << kUsage;
    return 2;
  }
  o.content = positional[0];
  return Run(o);
}
