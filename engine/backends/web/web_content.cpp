// Content packages fetched while the page runs: a scene waits for its game's content, and every
// package is fetched in the background once the first frame is up.
#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/web/web_backend.h"
#include "engine/backends/web/web_js.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::web {
namespace {

// One record serves both the scene gate, which captures it, and the after-frame hook, which finds
// it through Current().
struct Packages {
  std::map<std::string, std::vector<std::string>> packagesOfScene;
  std::vector<std::string> all;
  std::set<std::string> asked;
  bool showingLoading = false;
  int framesShown = 0;
};

bool Loaded(const std::string& package) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(kContentFolder) / (".package-" + package), ec);
}

void Ask(Packages& p, const std::string& package) {
  // The insert doubles as the test for a repeat: a package the gate has asked for is skipped by
  // the background pass, and the other way round.
  if (!p.asked.insert(package).second) return;
  idiomweb_load_package(package.c_str());
}

std::shared_ptr<Packages>& Current() {
  static std::shared_ptr<Packages> packages;
  return packages;
}

}  // namespace

void UseContentPackages(Runtime& runtime, const std::string& manifest) {
  std::ifstream in(manifest);
  if (!in) {
    Log::Error("[Web] No content package list at " + manifest + "; every scene loads with what is there");
    return;
  }
  auto packages = std::make_shared<Packages>();
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A line "cards solo duo" puts cards into `all` and lists it under both solo and duo; a line
    // with just a name is fetched only in the background.
    std::istringstream words(line);
    std::string package, scene;
    if (!(words >> package)) continue;
    packages->all.push_back(package);
    while (words >> scene) packages->packagesOfScene[scene].push_back(package);
  }
  runtime.SetSceneLoadGate([packages](const std::string& scene) {
    bool ready = true;
    auto it = packages->packagesOfScene.find(scene);
    // A scene the manifest does not name passes at once. The loop goes on past the first missing
    // package, so all the missing ones are asked for in the same call.
    if (it != packages->packagesOfScene.end())
      for (const std::string& package : it->second)
        if (!Loaded(package)) {
          ready = false;
          Ask(*packages, package);
        }
    // True only when the answer changes: not ready with no loading sign up gives false != true, so
    // the sign goes up once however often the gate is called.
    if (ready != !packages->showingLoading) {
      packages->showingLoading = !ready;
      idiomweb_show_loading(ready ? 0 : 1);
    }
    return ready;
  });
  Current() = packages;
}

void ContentPackagesAfterFrame() {
  // The rest in the background, once the first screen has been up for a moment.
  const std::shared_ptr<Packages>& packages = Current();
  // Equality, not "at least", so the pass runs once, on the 30th counted frame.
  if (!packages || ++packages->framesShown != 30) return;
  for (const std::string& package : packages->all) Ask(*packages, package);
}

}  // namespace engine::web
