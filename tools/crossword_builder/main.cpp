// crossword_builder: lays out idiom crosswords in the game's puzzle file format and finds
// idioms that a puzzle keyboard can spell. Run with --help for the commands and file formats.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "games/crossword/model/keyboard_table.h"
#include "games/crossword/model/sections_file.h"
#include "tools/crossword_builder/builder_input.h"
#include "tools/crossword_builder/layout.h"
#include "tools/crossword_builder/puzzle_writer.h"

namespace {

using namespace CrosswordBuilder;
using engine::Text;

const char* kHelp = R"(crossword_builder: idiom crosswords in the game's puzzle file format.

Commands:
  crossword_builder layout INPUT [--idioms IDIOMS] [--out FILE]
      Lays out the answers of INPUT in the smallest square grid and writes the puzzle file
      (to standard output without --out).
  crossword_builder find (KEYBOARD | --section ID --level N) --idioms IDIOMS
      Lists the idioms of IDIOMS spelled only with keyboard characters, then the keyboard
      characters none of them uses. --section/--level take the keyboard of a shipped puzzle.
  crossword_builder batch LIST --idioms IDIOMS --out CONTENT_CROSSWORD_DIR
      Builds every puzzle of LIST into DIR/<section>/level_NN.txt, clues from IDIOMS, and
      reports answer characters missing from the level's keyboard (an error) and keyboard
      characters no answer uses.

Files (UTF-8; lines starting with '#' and empty lines are skipped):
  IDIOMS   idiom<TAB>explanation                     one idiom a line
  INPUT    title<TAB>puzzle title                    once
           answer[<TAB>clue]                         one answer a line; without a clue the
                                                     explanation from IDIOMS is used
  LIST     section<TAB>level<TAB>title<TAB>answer answer ...

Layout rules: answers cross only on equal characters; every run of two or more letters in a
row or column is exactly one answer, bounded by blocks or the edge; all answers are connected.
Cells are numbered in reading order; block cells are written with "#".
)";

// Binary mode leaves line endings as they are in the file. Returns false when the file cannot be
// opened; an empty file is a success with empty text.
bool ReadFile(const std::string& path, Text& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  out = engine::ToUtf16(buffer.str());
  return true;
}

// Creates missing parent directories first. The error code is not examined: if the directory is
// still missing, the open fails and the stream reports false. A bare file name has no parent,
// which is harmless for the same reason.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Options after the command word: --name value pairs and plain arguments.
struct Args {
  std::vector<std::string> plain;
  // Keys are stored without the leading dashes; a repeated option keeps its last value.
  std::map<std::string, std::string> named;
  // Leaves out untouched when the option is absent.
  bool Get(const std::string& name, std::string& out) const {
    auto it = named.find(name);
    if (it == named.end()) return false;
    out = it->second;
    return true;
  }
};

bool ParseArgs(int argc, char** argv, Args& args) {
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // With position 0, rfind can match only at the start, so this is a prefix test.
    if (a.rfind("--", 0) == 0) {
      if (i + 1 >= argc) {
        std::cerr << "missing value after " << a << "\n";
        return false;
      }
      args.named[a.substr(2)] = argv[++i];
    } else {
      args.plain.push_back(a);
    }
  }
  return true;
}

// When the option is absent and not required, this succeeds and leaves the list as it was. A path
// that is given must be readable and parse, required or not.
bool LoadIdioms(const Args& args, IdiomList& idioms, bool required) {
  std::string path;
  if (!args.Get("idioms", path)) {
    if (required) std::cerr << "--idioms IDIOMS is required\n";
    return !required;
  }
  Text text;
  std::string error;
  if (!ReadFile(path, text)) {
    std::cerr << "cannot read " << path << "\n";
    return false;
  }
  if (!ParseIdiomList(text, idioms, error)) {
    std::cerr << path << ": " << error << "\n";
    return false;
  }
  return true;
}

// Lays out and writes one puzzle; false (with a message) when no layout fits.
bool Build(const PuzzleInput& puzzle, std::string& text, int32_t& size) {
  // The order of the entries carries through: answer i, placement i and entry i belong together,
  // and WritePuzzle relies on that.
  std::vector<Text> answers;
  for (const Entry& e : puzzle.entries) answers.push_back(e.answer);
  // Uses the default limit of 12, so an answer longer than that ends in the message below, as do
  // repeated answers and answers of one character.
  std::optional<Layout> layout = FindLayout(answers);
  if (!layout) {
    std::cerr << "no layout connects all answers of \"" << engine::ToUtf8(puzzle.title) << "\"\n";
    return false;
  }
  // Checks the result with code independent of the search, so a layout that breaks a rule is
  // reported and not written.
  const std::string problem = CheckLayout(answers, *layout);
  if (!problem.empty()) {
    std::cerr << "internal layout error: " << problem << "\n";
    return false;
  }
  text = WritePuzzle(puzzle.title, puzzle.entries, *layout);
  size = layout->size;
  return true;
}

// Returns 2 for wrong usage or an idiom list that fails to load, 1 when the input, the layout or
// the writing fails, and 0 on success.
int RunLayout(const Args& args) {
  IdiomList idioms;
  if (args.plain.size() != 1 || !LoadIdioms(args, idioms, false)) {
    std::cerr << kHelp;
    return 2;
  }
  Text text;
  if (!ReadFile(args.plain[0], text)) {
    std::cerr << "cannot read " << args.plain[0] << "\n";
    return 1;
  }
  PuzzleInput puzzle;
  std::string error;
  if (!ParsePuzzleInput(text, idioms, puzzle, error)) {
    std::cerr << args.plain[0] << ": " << error << "\n";
    return 1;
  }
  std::string out;
  int32_t size = 0;
  if (!Build(puzzle, out, size)) return 1;
  std::string path;
  if (!args.Get("out", path)) {
    // Standard output carries nothing but the puzzle, so it can be redirected to a file; messages
    // go to standard error.
    std::cout << out;
    return 0;
  }
  if (!WriteFile(path, out)) {
    std::cerr << "cannot write " << path << "\n";
    return 1;
  }
  std::cerr << path << ": " << size << "x" << size << "\n";
  return 0;
}

int RunFind(const Args& args) {
  IdiomList idioms;
  if (!LoadIdioms(args, idioms, true)) return 2;
  Text keyboard;
  std::string section, level;
  // A section and level together win over a plain keyboard argument. With only one of the two
  // given, the plain argument is used if there is one, else the help is shown.
  if (args.Get("section", section) && args.Get("level", level)) {
    int32_t index = 0;
    std::optional<Text> text;
    // A level that is not a number leaves text empty, so it ends in the same message as a puzzle
    // without a keyboard.
    if (engine::ParseInt32(std::string_view(level), index)) text = CrosswordGame::KeyboardTextFor(engine::ToUtf16(section), index);
    if (!text) {
      std::cerr << "no keyboard for " << section << " level " << level << "\n";
      return 1;
    }
    keyboard = *text;
  } else if (args.plain.size() == 1) {
    keyboard = engine::ToUtf16(args.plain[0]);
  } else {
    std::cerr << kHelp;
    return 2;
  }
  std::vector<Text> found;
  for (const Idiom* idiom : IdiomsOnKeyboard(keyboard, idioms)) {
    std::cout << engine::ToUtf8(idiom->text) << "\t" << engine::ToUtf8(idiom->explanation) << "\n";
    found.push_back(idiom->text);
  }
  std::cout << "unused keys: " << engine::ToUtf8(UnusedKeys(keyboard, found)) << "\n";
  return 0;
}

// Problems with the arguments or the list file stop the run before anything is written. After
// that, each puzzle fails on its own: the rest are still built, and the exit code is 1 if at least
// one failed.
int RunBatch(const Args& args) {
  IdiomList idioms;
  std::string outDir;
  if (args.plain.size() != 1 || !LoadIdioms(args, idioms, true) || !args.Get("out", outDir)) {
    std::cerr << kHelp;
    return 2;
  }
  Text text;
  std::string error;
  std::vector<BatchItem> items;
  if (!ReadFile(args.plain[0], text)) {
    std::cerr << "cannot read " << args.plain[0] << "\n";
    return 1;
  }
  if (!ParseBatchList(text, items, error)) {
    std::cerr << args.plain[0] << ": " << error << "\n";
    return 1;
  }
  int failures = 0;
  for (const BatchItem& item : items) {
    const std::string name = item.section + " level " + std::to_string(item.level);
    PuzzleInput puzzle{item.title, {}};
    // Stays set to false after the first problem while the loops go on, so one run reports each
    // missing idiom and key of the puzzle.
    bool ok = true;
    for (const Text& answer : item.answers) {
      const Idiom* idiom = idioms.Find(answer);
      if (idiom == nullptr) {
        std::cerr << name << ": " << engine::ToUtf8(answer) << " is not in the idiom list\n";
        ok = false;
        // The entry is left out, but the incomplete puzzle is never built because ok is now false.
        continue;
      }
      puzzle.entries.push_back({answer, idiom->explanation});
    }
    const std::optional<Text> keyboard = CrosswordGame::KeyboardTextFor(engine::ToUtf16(item.section), item.level);
    // Without a keyboard for this level, the check is skipped and the puzzle is still built.
    if (keyboard) {
      for (const Text& answer : item.answers) {
        for (char16_t c : answer) {
          if (keyboard->find(c) == Text::npos) {
            std::cerr << name << ": " << engine::ToUtf8(Text(1, c)) << " of " << engine::ToUtf8(answer)
                      << " is not on the keyboard\n";
            ok = false;
          }
        }
      }
    }
    std::string out;
    int32_t size = 0;
    // Build runs only when ok holds; it prints its own message on failure.
    if (!ok || !Build(puzzle, out, size)) {
      ++failures;
      continue;
    }
    // Drops the leading "crossword" directory, since outDir takes its place: "crossword/a/b.txt"
    // becomes "a/b.txt" below outDir.
    const std::filesystem::path path =
        std::filesystem::path(outDir) /
        std::filesystem::path(CrosswordGame::CrosswordFilePath(item.section, item.level)).lexically_relative("crossword");
    if (!WriteFile(path, out)) {
      std::cerr << "cannot write " << path << "\n";
      ++failures;
      continue;
    }
    std::cout << name << "\t" << size << "x" << size << "\t" << item.answers.size() << " answers";
    if (keyboard) {
      // Unused keys are only reported; they do not count as a failure.
      const Text unused = UnusedKeys(*keyboard, item.answers);
      if (!unused.empty()) std::cout << "\tunused keys: " << engine::ToUtf8(unused);
    }
    std::cout << "\n";
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc >= 2 ? argv[1] : "";
  // Tested before ParseArgs, which would otherwise never see these words as a command. Asking for
  // help returns 0, while giving no command prints the same text and returns 2.
  if (command.empty() || command == "--help" || command == "-h" || command == "help") {
    std::cout << kHelp;
    return command.empty() ? 2 : 0;
  }
  Args args;
  if (!ParseArgs(argc, argv, args)) return 2;
  if (command == "layout") return RunLayout(args);
  if (command == "find") return RunFind(args);
  if (command == "batch") return RunBatch(args);
  std::cerr << "unknown command " << command << "\n\n" << kHelp;
  return 2;
}
