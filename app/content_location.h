#pragma once
// Where the program's content folder is. An installed program finds it beside itself
// (<exe dir>/../share/idiom-arcade/content) or under the prefix it was built for; a program run
// from the build tree uses the source tree's content/. IDIOM_ARCADE_CONTENT_DIR overrides them all.
#include <filesystem>
#include <optional>
#include <string>

namespace arcade {

struct ContentPlaces {
  std::filesystem::path asked;        // from IDIOM_ARCADE_CONTENT_DIR; empty: not asked
  std::filesystem::path exe;          // the running program; empty: unknown
  std::filesystem::path buildExeDir;  // where the build tree puts the program
  std::filesystem::path fromExe;      // the content relative to the program's folder when installed
  std::filesystem::path installed;    // the content under the install prefix built in
  std::filesystem::path sourceTree;   // the source tree's content/
};

struct ContentLocation {
  std::filesystem::path dir;
  std::string how;    // why this folder: "asked", "beside the program", ...
  std::string error;  // empty, or why no content folder was found
};

// The first of the places that holds a content folder, in the order above.
ContentLocation ChooseContentDir(const ContentPlaces& places);

// This program's places: the environment, /proc/self/exe and the paths built in.
ContentPlaces ThisProgramsContentPlaces();

// ChooseContentDir on this program's places; logs the folder chosen (or the error).
std::filesystem::path FindContentDir();

}  // namespace arcade
