// Plays every scene the program knows, round after round, headless at 1080 x 1920: each scene is
// loaded, stepped for a while with every frame drawn by the software renderer (one drawer for the
// whole run, as the window keeps one), and saved as a screenshot. The crossword opens a puzzle,
// a different one each round. After each round it reports the resident memory, and at the end
// the growth from round 2 to the last. Like the window, it hands freed memory back after each
// scene change.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scene_catalog.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/testing/driver.h"
#include "engine/ui/draw_list.h"
#include "games/crossword/game/crossword_controller.h"

namespace {

// Resident memory of this process in MiB, from /proc.
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void OpenPuzzle(engine::testing::Driver& app, int round) {
  auto* c = app.runtime().FindComponent<CrosswordGame::CrosswordController>();
  if (!c || c->sectionInfos.empty()) return;
  const auto& section = c->sectionInfos[static_cast<size_t>(round) % c->sectionInfos.size()];
  c->SetActiveCrossword(c->ParseCrosswordFile(section, 0));
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 20, frames = 20;
  bool trim = false;  // hand freed heap back after each round: tells growth from memory kept free
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(2, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--trim") == 0) {
      trim = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: memory_bench [--rounds N] [--frames N] [--trim]\n");
      return 2;
    }
  }
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  engine::HeadlessOptions options;
  options.screenWidth = 1080;
  options.screenHeight = 1920;
  options.textMeasurer = engine::sdl::MakeTextMeasurer();
  engine::testing::Driver app(options);
  engine::Runtime& runtime = app.runtime();
  arcade::RegisterAllScenes(runtime);
  const std::vector<std::string> scenes = runtime.scenes().Names();
  const std::filesystem::path shots =
      std::filesystem::temp_directory_path() / ("memory_bench_shots_" + std::to_string(getpid()));
  std::filesystem::create_directories(shots);

  engine::sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, engine::sdl::kCanvasFormat));
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("%zu scenes a round, %d frames each, 1080x1920, screenshots on\n", scenes.size(), frames);
  std::printf("| round | resident MiB | fonts open | text cache MiB | shape cache MiB |\n|---|---|---|---|---|\n");
  std::vector<double> resident;
  {
    engine::DrawListBuilder builder(runtime.textMeasurer());
    engine::sdl::DrawListRenderer drawer(renderer, engine::sdl::FontSet::Shared());
    drawer.DrawsInto(surface.get());  // as the window's software path draws
    engine::DrawList list;
    runtime.SetDrawHook([&] {
      builder.Build(runtime, list);
      engine::sdl::DrawInViewport(renderer, drawer, list, {0, 0, 1080, 1920});
    });
    for (int round = 1; round <= rounds; ++round) {
      for (const std::string& scene : scenes) {
        if (!runtime.LoadScene(scene)) continue;
        app.Frames(2);
        engine::sdl::ReleaseFreedMemory();  // as the window does after a scene change
        if (scene == "Main") OpenPuzzle(app, round);
        app.Frames(frames);
        engine::sdl::SaveScreenshot(runtime, shots / "shot.png");
      }
      if (trim) malloc_trim(0);
      resident.push_back(ResidentMiB());
      std::printf("| %d | %.1f | %zu | %.1f | %.1f |\n", round, resident.back(), engine::sdl::FontSet::Shared()->openFonts(),
                  static_cast<double>(drawer.textBytes()) / (1 << 20), static_cast<double>(drawer.shapeBytes()) / (1 << 20));
      std::fflush(stdout);
    }
    runtime.SetDrawHook({});
  }
  SDL_DestroyRenderer(renderer);
  std::error_code ignored;
  std::filesystem::remove_all(shots, ignored);
  const double second = resident[1], last = resident.back();
  std::printf("growth from round 2 to round %d: %.1f%% (%.1f -> %.1f MiB)\n", rounds, 100.0 * (last - second) / second,
              second, last);
  return 0;
}
