// tilefind_content: makes the word-grid game's content files.
//   tilefind_content levels SOURCE --out DIR [--check]
//       the pack list, level files and glossary from the source table (data/levels.tsv)
//   tilefind_content dictionary --filter FILE --out FILE --notice FILE [--chewing DIR] [--check]
//       the extra-word dictionary from libchewing3-data's phrase list, and its licence notice
// With --check nothing is written: the files on disk are compared with what would be made.
// Exit status: 0 done (or up to date), 1 problems or differences, 2 usage, 77 the phrase list is
// not installed (dictionary --check skips then).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/content_checker/traditional_check.h"
#include "tools/tilefind_content/dictionary.h"
#include "tools/tilefind_content/level_source.h"

namespace fs = std::filesystem;
using namespace TilefindContent;

namespace {

// Returned only when checking; without --check the same absent package files give 1, because then
// the dictionary was asked for and could not be made.
constexpr int kSkipped = 77;

const char* const kUsage =
    "usage: tilefind_content levels SOURCE --out DIR [--check]\n"
    "       tilefind_content dictionary --filter FILE --out FILE --notice FILE [--chewing DIR] [--check]\n";

// Binary mode keeps the bytes as they are on disk, which the exact comparison in Emit relies on.
// An empty file gives an empty string, while nullopt means that the file could not be opened.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::error_code ec;
  // A bare file name has no parent, so there is no folder to make. The error code is not looked
  // at: if the folder is still absent, the stream fails to open and the result is false.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// Writes every file, or with `check` compares; `stray` lists files on disk that would not be made.
int Emit(const fs::path& root, const std::map<std::string, std::string>& files, bool check,
         const std::vector<std::string>& stray) {
  // Only checking raises this count, and it goes through all files so that one run lists each
  // difference. Writing instead stops at the first failure, with earlier files already replaced.
  int differences = 0;
  for (const auto& [rel, text] : files) {
    const fs::path path = root / rel;
    if (check) {
      const std::optional<std::string> have = ReadFile(path);
      if (!have) {
        std::cout << path.string() << ": missing\n";
        ++differences;
      } else if (*have != text) {
        std::cout << path.string() << ": differs from what the tool makes\n";
        ++differences;
      }
    } else if (!WriteFile(path, text)) {
      std::cerr << path.string() << ": cannot write\n";
      return 1;
    }
  }
  // Runs after the loop above, so a failed write returns before any stray file is deleted.
  for (const std::string& s : stray) {
    if (check) {
      std::cout << (root / s).string() << ": not made by the tool (remove it or add it to the source)\n";
      ++differences;
    } else {
      fs::remove(root / s);
    }
  }
  if (differences > 0) {
    std::cout << differences << " file(s) out of date; run the tool without --check\n";
    return 1;
  }
  return 0;
}

int Levels(const std::string& source, const std::string& out, bool check) {
  const std::optional<std::string> text = ReadFile(source);
  if (!text) {
    std::cerr << source << ": cannot read\n";
    return 1;
  }
  std::vector<std::string> errors;
  const LevelSource parsed = ParseLevelSource(*text, errors);
  for (const std::string& e : errors) std::cout << source << ":" << e << "\n";
  // One bad line stops the whole run before anything is compared, written or removed, so the files
  // on disk never come from a partly accepted source.
  if (!errors.empty()) return 1;
  const std::map<std::string, std::string> files = MakeLevelFiles(parsed);
  std::vector<std::string> stray;
  // Looks for level files left over from a longer pack: if the source now gives a pack two levels,
  // a level_03.txt in its folder is stray. Only folders of packs still in the source are searched.
  for (const SourcePack& p : parsed.packs) {
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty loop instead of an
    // exception, as on a first run.
    for (const auto& e : fs::directory_iterator(fs::path(out) / p.folder, ec)) {
      const std::string rel = p.folder + "/" + e.path().filename().string();
      // The names must be built as folder/file to match the keys of the files map. Names without
      // the level_ prefix are left alone, so other files may sit in a pack folder.
      if (e.path().filename().string().rfind("level_", 0) == 0 && !files.count(rel)) stray.push_back(rel);
    }
  }
  return Emit(out, files, check, stray);
}

int Dictionary(const std::string& filterPath, const std::string& out, const std::string& notice,
               const std::string& chewing, bool check) {
  // The package's files are looked for first, so on a machine without them --check skips before
  // the filter is even read.
  const std::optional<std::string> phrases = ReadFile(fs::path(chewing) / "dictionary.dat");
  if (!phrases) {
    std::cout << chewing << "/dictionary.dat: not found (Debian package libchewing3-data)\n";
    return check ? kSkipped : 1;
  }
  const std::optional<std::string> copyright = ReadFile("/usr/share/doc/libchewing3-data/copyright");
  if (!copyright) {
    std::cout << "/usr/share/doc/libchewing3-data/copyright: not found\n";
    return check ? kSkipped : 1;
  }
  const std::optional<std::string> filterText = ReadFile(filterPath);
  if (!filterText) {
    std::cerr << filterPath << ": cannot read\n";
    return 1;
  }
  std::vector<std::string> errors;
  WordFilter filter = ParseWordFilter(*filterText, errors);
  for (const std::string& e : errors) std::cout << filterPath << ":" << e << "\n";
  if (!errors.empty()) return 1;
  ContentChecker::Report variantReport;
  const ContentChecker::VariantTable variants =
      ContentChecker::VariantTable::Load(ContentChecker::ShippedVariantTablePath(), variantReport);
  if (!variantReport.Empty()) {
    std::cout << "the content checker's variant table cannot be read\n";
    return 1;
  }
  // A word counts as holding a variant when normalising changes it. The lambda keeps a reference
  // to the local table, so the filter must not be used after this function returns.
  filter.holdsVariant = [&variants](engine::TextView w) { return variants.Normalise(w) != w; };
  std::string error;
  const std::optional<std::string> words =
      BuildExtraWords(ReadPhraseList(*phrases), filter, &ContentChecker::ConvertS2tw, error);
  if (!words) {
    std::cout << "cannot build the dictionary: " << error << "\n";
    return 1;
  }
  // This text is part of the compared output: after any change to it, --check reports the notice
  // as different until the tool is run again. Only the file name of the dictionary goes in, so the
  // folder given on the command line does not alter the notice.
  const std::string header =
      "The word-grid game's extra-word dictionary (" + fs::path(out).filename().string() +
      ") is made by tools/tilefind_content from\n"
      "the phrase list of the Debian package libchewing3-data (usr/share/libchewing/dictionary.dat):\n"
      "words of 2 to 4 characters in Taiwan standard forms, without the entries of\n"
      "tools/tilefind_content/data/word_filter.tsv. The package's copyright file follows.\n\n";
  const fs::path outPath(out), noticePath(notice);
  std::map<std::string, std::string> files = {{outPath.filename().string(), *words},
                                              {noticePath.filename().string(), header + *copyright}};
  // Emit takes a single root, and the map above holds bare file names. The paths are compared as
  // written, without consulting the disk, so "data" and "./data" count as two folders.
  if (outPath.parent_path() != noticePath.parent_path()) {
    std::cerr << "the dictionary and its notice go in one folder\n";
    return 2;
  }
  // The stray list is empty, so other files in the folder are neither reported nor removed.
  return Emit(outPath.parent_path(), files, check, {});
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    // Asking for help succeeds, while giving no arguments prints the same text but counts as a
    // usage error.
    return args.empty() ? 2 : 0;
  }
  std::map<std::string, std::string> opts;
  std::vector<std::string> positional;
  bool check = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--check") check = true;
    else if (args[i].rfind("--", 0) == 0 && i + 1 < args.size()) opts[args[i]] = args[i + 1], ++i;
    else positional.push_back(args[i]);
  }
  if (args[0] == "levels" && positional.size() == 1 && opts.count("--out"))
    return Levels(positional[0], opts["--out"], check);
  // This command takes no positional arguments, so a stray word leads to the usage message instead
  // of being ignored.
  if (args[0] == "dictionary" && positional.empty() && opts.count("--filter") && opts.count("--out") &&
      opts.count("--notice"))
    return Dictionary(opts["--filter"], opts["--out"], opts["--notice"],
                      opts.count("--chewing") ? opts["--chewing"] : "/usr/share/libchewing", check);
  std::cerr << kUsage;
  return 2;
}
