/*
 * Picks the folder the program reads its content from, together with the reason for the choice.
 * ThisProgramsContentPlaces gathers the candidate paths, ChooseContentDir tests them in order of
 * preference, and FindContentDir joins the two and logs the outcome. The choice depends only on
 * the places passed in and the file system, so it can be run on made-up places. A path is returned
 * on failure too; only the error field tells the difference, and FindContentDir passes that on to
 * the log alone.
 */
#include "app/content_location.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

#ifndef IDIOM_CONTENT_DIR
// A relative path like this one is looked up from the working directory.
#define IDIOM_CONTENT_DIR "content"
#endif
#ifndef IDIOM_CONTENT_FROM_EXE
#define IDIOM_CONTENT_FROM_EXE "../share/idiom-arcade/content"
#endif
#ifndef IDIOM_INSTALLED_CONTENT_DIR
#define IDIOM_INSTALLED_CONTENT_DIR ""
#endif
#ifndef IDIOM_BUILD_EXE_DIR
#define IDIOM_BUILD_EXE_DIR ""
#endif

namespace arcade {
namespace fs = std::filesystem;

namespace {
// The error_code overload turns a failed lookup into false instead of an exception.
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

// Compares the folders themselves rather than their spelling, so a path through a symbolic link
// still matches. A missing folder matches nothing.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}
}  // namespace

ContentLocation ChooseContentDir(const ContentPlaces& p) {
  if (!p.asked.empty()) {
    if (IsFolder(p.asked)) return {p.asked, "IDIOM_ARCADE_CONTENT_DIR", ""};
    // A bad override ends the search, so a mistyped path is reported instead of being replaced by
    // another folder.
    return {p.asked, "IDIOM_ARCADE_CONTENT_DIR", "IDIOM_ARCADE_CONTENT_DIR names no folder: " + p.asked.string()};
  }
  const fs::path exeDir = p.exe.empty() ? fs::path() : p.exe.parent_path();
  // A program in the build tree goes with the source tree it was built from, not with an older
  // copy installed under the prefix.
  if (SameFolder(exeDir, p.buildExeDir) && IsFolder(p.sourceTree)) return {p.sourceTree, "the source tree", ""};
  if (!exeDir.empty() && !p.fromExe.empty()) {
    // With the program in /opt/a/bin and the default relative path, this gives
    // /opt/a/share/idiom-arcade/content.
    const fs::path beside = (exeDir / p.fromExe).lexically_normal();
    if (IsFolder(beside)) return {beside, "beside the program", ""};
  }
  if (IsFolder(p.installed)) return {p.installed, "the install prefix", ""};
  if (IsFolder(p.sourceTree)) return {p.sourceTree, "the source tree", ""};
  std::string looked;
  if (!exeDir.empty() && !p.fromExe.empty()) looked += " " + (exeDir / p.fromExe).lexically_normal().string();
  if (!p.installed.empty()) looked += " " + p.installed.string();
  if (!p.sourceTree.empty()) looked += " " + p.sourceTree.string();
  // The error case still names a path: the one beside the program if it can be formed, otherwise
  // the source tree.
  fs::path fallback = !exeDir.empty() && !p.fromExe.empty() ? (exeDir / p.fromExe).lexically_normal() : p.sourceTree;
  return {fallback, "nowhere", "No content folder found; looked in" + looked};
}

ContentPlaces ThisProgramsContentPlaces() {
  ContentPlaces p;
  // A variable set to nothing counts as not set.
  if (const char* d = std::getenv("IDIOM_ARCADE_CONTENT_DIR"); d && *d) p.asked = d;
  // The kernel's link, not argv[0]: it names the program actually running.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.is_absolute()) p.exe = exe;
  p.buildExeDir = IDIOM_BUILD_EXE_DIR;
  p.fromExe = IDIOM_CONTENT_FROM_EXE;
  p.installed = IDIOM_INSTALLED_CONTENT_DIR;
  p.sourceTree = IDIOM_CONTENT_DIR;
  return p;
}

fs::path FindContentDir() {
  ContentLocation found = ChooseContentDir(ThisProgramsContentPlaces());
  if (!found.error.empty()) engine::Log::Error("[App] " + found.error);
  else engine::Log::Info("[App] Content folder: " + found.dir.string() + " (" + found.how + ")");
  return found.dir;
}

}  // namespace arcade
