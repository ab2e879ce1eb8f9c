// The web build's program: the same scenes as the desktop program, on the page's canvas. It
// starts on the crossword's main screen, as the desktop program does without --scene.
#include <emscripten.h>

#include <cstdint>

#include "engine/backends/web/web_backend.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/atomic_file.h"
#include "engine/ui/ui_install.h"
#include "app/scene_catalog.h"

namespace arcade::web {
void AttachTestHooks(engine::Runtime& runtime);
void CountFrame();
}  // namespace arcade::web

// The page's "?seed=N": the games deal their shuffles (and the ads stand-in its answers) the same
// way on every visit, as the desktop program's --seed does; -1 without one.
EM_JS(double, PageSeed, (), {
  var s = new URLSearchParams(window.location.search).get('seed');
  if (s === null || s.length > 10 || !/^[0-9]+/.test(s) || String(Number(s)) !== s) return -1;
  return Number(s);
});

int main() {
  engine::RuntimeServices services;
  engine::web::InstallServices(services);
  // Lives as long as the page: the browser calls its frames after main returns.
  auto* runtime = new engine::Runtime(std::move(services));
  engine::InstallUi(*runtime);
  engine::RemoveStaleTempFiles(engine::web::kDataFolder);
  arcade::RegisterAllScenes(*runtime);
  if (const double seed = PageSeed(); seed >= 0 && seed <= 4294967295.0) {
    runtime->SetRandomSeed(static_cast<uint32_t>(seed));
    runtime->SetSideSeed(static_cast<uint32_t>(seed));
  }
  engine::web::UseContentPackages(*runtime, std::string(engine::web::kContentFolder) + "/web_packages.txt");
  if (!runtime->LoadSceneNow("Main")) engine::Log::Error("[Web] The start scene could not be built");
  arcade::web::AttachTestHooks(*runtime);
  engine::web::RunPage(*runtime, [] { arcade::web::CountFrame(); });
  return 0;
}
