// Steps a scene headless at 1080 x 1920 and draws every frame off-screen with the software
// renderer, timing the phases of each frame:
//   update  - from the frame's start to the end of the after-update hooks (starts, fixed steps,
//             UI events, OnFrame, routines, delayed calls, OnAfterFrame)
//   layout  - the layout hooks
//   drawing - building the draw list and rasterising it
// and reports the median and 99th percentile of each as a share of 16.7 ms, with the objects
// created per frame. Every scene runs three ways:
//   still     - nothing changes but what the scene animates by itself
//   animated  - one label moves a few pixels every frame
//   full      - everything on the screen moves every frame (as a screen change does)
#include "games/crossword/game/crossword_controller.h"
#include "games/crossword/scene/main_scene.h"
#include "games/jumbla/jumbla_scenes.h"
#include "games/learner/glossary.h"
#include "games/learner/learner.h"
#include "games/menus/menu_scenes.h"
#include "games/pairo/pairo_scenes.h"
#include "games/tavolin/ads/mobile_ads_manager.h"
#include "games/tilefind/game/game_controller.h"
#include "games/tilefind/game/selectable_words.h"
#include "games/tilefind/grid/grid_handler.h"
#include "games/tilefind/home/level_list_screen.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/scene/tilefind_scene.h"
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/frame/stress_scene.h"
#include "engine/testing/driver.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_draw_ahead.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/platform/resources.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

struct Timings {
  std::vector<double> update, layout, drawing, drawList, raster, total;
};

enum class Change { Still, Animated, Full };
const char* ChangeName(Change c) { return c == Change::Still ? "still" : c == Change::Animated ? "animated" : "full"; }

void Report(const char* scene, Change change, const Timings& t, double objectsPerFrame, int frames) {
  std::printf("scene %s, %s: %d frames at 1080x1920, software renderer\n", scene, ChangeName(change), frames);
  std::printf("  %-8s %10s %10s %12s %12s\n", "phase", "median ms", "p99 ms", "median/16.7", "p99/16.7");
  auto row = [](const char* name, const std::vector<double>& v) {
    double med = Percentile(v, 0.5), p99 = Percentile(v, 0.99);
    std::printf("  %-8s %10.3f %10.3f %12.3f %12.3f\n", name, med, p99, med / kBudgetMs, p99 / kBudgetMs);
  };
  row("update", t.update);
  row("layout", t.layout);
  row("drawing", t.drawing);
  row(" list", t.drawList);
  row(" raster", t.raster);
  row("frame", t.total);
  std::printf("  objects created per frame: %.2f\n", objectsPerFrame);
}

// With --dump: one line per measured frame (phase times in ms, what the painter drew, and the
// renderer's work counters), to find what the slow frames of a run do.
bool dumpFrames = false;
struct FrameWork {
  size_t areas = 0, textRenders = 0, shapesDrawn = 0, pictureUploads = 0;
};
void DumpFrame(int i, const Timings& t, const FrameWork& before, const FrameWork& after) {
  if (!dumpFrames) return;
  const size_t k = static_cast<size_t>(i);
  std::printf("  frame %3d: update %.3f layout %.3f list %.3f raster %.3f total %.3f | areas %zu, texts rendered %zu, "
              "shapes drawn %zu, pictures uploaded %zu\n",
              i, t.update[k], t.layout[k], t.drawList[k], t.raster[k], t.total[k], after.areas,
              after.textRenders - before.textRenders, after.shapesDrawn - before.shapesDrawn,
              after.pictureUploads - before.pictureUploads);
}

struct SummaryRow {
  std::string scene;
  Change change;
  double drawingP99, frameP99;
};
std::vector<SummaryRow> summary;

// A scene to measure: how to register it, and what to do once it is loaded (open a puzzle...).
struct BenchScene {
  const char* label;
  const char* scene;
  void (*registerScene)(engine::Runtime&);
  void (*prepare)(engine::testing::Driver&);
  // Before each measured frame (frame index from 0), to act during the run.
  void (*perFrame)(engine::testing::Driver&, int) = nullptr;
};

// The first label on the screen: the one element the animated run moves.
engine::SceneObject* FirstShownLabel(engine::Runtime& runtime) {
  const engine::RectF screen{0, 0, static_cast<float>(runtime.screen().width), static_cast<float>(runtime.screen().height)};
  for (engine::Label* label : runtime.FindComponents<engine::Label>()) {
    if (!label->IsLive() || label->text.empty()) continue;
    const engine::RectF r = label->object().rect().ScreenRect().Intersect(screen);
    if (r.width > 0 && r.height > 0) return &label->object();
  }
  return nullptr;
}

// Moves what the run changes before frame `i`: back and forth, so the scene stays in place.
void ApplyChange(engine::Runtime& runtime, Change change, engine::SceneObject* animated, int i) {
  const float step = (i % 2 == 0) ? 3.f : -3.f;
  if (change == Change::Animated && animated) animated->rect().anchoredPosition.x += step;
  if (change == Change::Full)
    for (engine::SceneObject* canvas : engine::CanvasesInDrawOrder(runtime))
      for (size_t c = 0; c < canvas->ChildCount(); ++c) canvas->Child(c)->rect().anchoredPosition.y += step;
}

int RunScene(const BenchScene& what, Change change, int frames) {
  const char* scene = what.label;
  engine::HeadlessOptions options;
  options.screenWidth = 1080;
  options.screenHeight = 1920;
  engine::testing::Driver app(options);
  engine::Runtime& runtime = app.runtime();
  what.registerScene(runtime);
  if (!runtime.LoadSceneNow(what.scene)) return 1;
  app.Frames(2);
  if (what.prepare) what.prepare(app);

  auto fonts = engine::sdl::FontSet::Shared();
  if (!fonts) return 1;
  engine::sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, engine::sdl::kCanvasFormat));
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
    return 1;
  }
  Timings t;
  {
    engine::sdl::TtfTextMeasurer measurer(fonts);
    engine::DrawListBuilder builder(measurer);
    engine::sdl::DrawListRenderer drawer(renderer, fonts);
    drawer.DrawsInto(surface.get());
    engine::sdl::FramePainter painter;
    engine::sdl::DrawAheadPreparer ahead(measurer);
    engine::DrawList list;
    size_t areasDrawn = 0;
    auto work = [&] {
      return FrameWork{areasDrawn, drawer.textRenders(), drawer.shapesDrawn(), drawer.pictureUploads()};
    };
    Clock::time_point start, updated, drawStart, built, drawEnd;
    runtime.AddPhaseHook(engine::Runtime::Phase::AfterUpdate, [&] { updated = Clock::now(); });
    runtime.SetDrawHook([&] {
      drawStart = Clock::now();
      builder.Build(runtime, list);
      built = Clock::now();
      // As the window draws: nothing when the list is unchanged, else the changed areas (the
      // surface keeps the last frame).
      const std::vector<engine::RectF> areas = painter.AreasToDraw(list, 1080, 1920, true);
      areasDrawn = areas.size();
      if (!areas.empty()) painter.Paint(renderer, drawer, list, 1920, areas, engine::Color::Hex(0xF0ECE4));
      // As the window does after drawing: hidden overlays made ready in frames with time to spare.
      ahead.AfterFrame(runtime, drawer, 1920, Ms(drawStart, Clock::now()));
      drawEnd = Clock::now();
    });
    const int warmUp = 30;
    for (int i = 0; i < warmUp; ++i) app.Frame();
    engine::SceneObject* animated = FirstShownLabel(runtime);
    const size_t objectsBefore = runtime.objectsCreated();
    for (int i = 0; i < frames; ++i) {
      ApplyChange(runtime, change, animated, i);
      if (what.perFrame) what.perFrame(app, i);
      const FrameWork before = work();
      start = Clock::now();
      app.Frame();
      const Clock::time_point end = Clock::now();
      t.update.push_back(Ms(start, updated));
      t.layout.push_back(Ms(updated, drawStart));
      t.drawing.push_back(Ms(drawStart, drawEnd));
      t.drawList.push_back(Ms(drawStart, built));
      t.raster.push_back(Ms(built, drawEnd));
      t.total.push_back(Ms(start, end));
      DumpFrame(i, t, before, work());
    }
    const double perFrame = static_cast<double>(runtime.objectsCreated() - objectsBefore) / frames;
    Report(scene, change, t, perFrame, frames);
    summary.push_back({scene, change, Percentile(t.drawing, 0.99) / kBudgetMs, Percentile(t.total, 0.99) / kBudgetMs});
    std::printf("  draw commands: %zu, text lines rendered: %zu, picture uploads: %zu, shapes cached: %zu (%.1f MiB)\n",
                list.commands.size(), drawer.textRenders(), drawer.pictureUploads(), drawer.cachedShapes(),
                static_cast<double>(drawer.shapeBytes()) / (1 << 20));
    std::printf("  frames unchanged: %zu, drawn in part: %zu, drawn whole: %zu, areas not cleared first: %zu, "
                "drawn over the underlay: %zu\n",
                painter.unchangedFrames(), painter.partialFrames(), painter.fullFrames(), painter.clearsSkipped(),
                painter.underlaidFrames());
    runtime.SetDrawHook({});
  }
  SDL_DestroyRenderer(renderer);
  return 0;
}

// Opens section 1's first puzzle, as its button would.
void OpenFirstPuzzle(engine::testing::Driver& app) {
  auto* c = app.runtime().FindComponent<CrosswordGame::CrosswordController>();
  if (!c || c->sectionInfos.empty()) return;
  c->SetActiveCrossword(c->ParseCrosswordFile(c->sectionInfos[0], 0));
  app.RunFor(0.6f);
}

// The word-grid game screen: the first level's board in place (play on the main screen).
void OpenWordGrid(engine::testing::Driver& app) {
  app.Tap("Canvas/MainScreen/SafeArea/PlayButton");
  auto* c = app.runtime().FindComponent<Tavolin::Tilefind::GameController>();
  // The board is made on a worker thread: wait for it by the wall clock.
  const auto until = Clock::now() + std::chrono::seconds(20);
  while (c && !c->BoardReady() && Clock::now() < until) {
    app.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  app.RunFor(0.6f);
}

engine::Vec2 TileCentre(engine::testing::Driver& app, std::array<int32_t, 2> cell) {
  auto* grid = app.runtime().FindComponent<Tavolin::Tilefind::GridHandler>();
  if (!grid || cell[0] >= static_cast<int32_t>(grid->grid().size())) return {};
  const auto& row = grid->grid()[static_cast<size_t>(cell[0])];
  if (cell[1] >= static_cast<int32_t>(row.size()) || !row[static_cast<size_t>(cell[1])].letterTile) return {};
  return row[static_cast<size_t>(cell[1])].letterTile->object().rect().ScreenRect().center();
}

// A trace held down the whole run, going back and forth along the bottom row.
void TraceBackAndForth(engine::testing::Driver& app, int frame) {
  auto* grid = app.runtime().FindComponent<Tavolin::Tilefind::GridHandler>();
  if (!grid || grid->grid().empty()) return;
  const int32_t cols = static_cast<int32_t>(grid->grid()[0].size());
  const int32_t step = frame % (2 * cols);
  const int32_t col = step < cols ? step : 2 * cols - 1 - step;
  engine::testing::PointerAt(app.input(), TileCentre(app, {0, col}), true);
}

// Finds a word every 40 frames (its tiles fade, the ones above fall, columns close); a finished
// level is set up again on its first board.
void FindWordsAndFall(engine::testing::Driver& app, int frame) {
  auto* c = app.runtime().FindComponent<Tavolin::Tilefind::GameController>();
  if (!c || !c->ActiveLevelData()) return;
  static std::optional<Tavolin::Tilefind::BoardData> first;
  if (!first && c->ActiveLevelSaveData() && c->ActiveLevelSaveData()->boardData) first = c->ActiveLevelSaveData()->boardData;
  const int phase = frame % 40;
  static std::vector<std::array<int32_t, 2>> trace;
  if (phase == 0) {
    if ((c->ActiveLevelComplete() || c->SelectableWords().empty()) && first) {
      auto record = std::make_shared<Tavolin::Tilefind::LevelSaveData>();
      record->boardData = first;
      c->SetupGame(c->ActiveLevelData(), record);
      trace.clear();
      return;
    }
    if (c->SelectableWords().empty()) return;
    const auto& w = c->SelectableWords().front();
    trace = {Tavolin::Tilefind::CellOfLetter(w, 0),
             Tavolin::Tilefind::CellOfLetter(w, static_cast<int32_t>(w.word.size()) - 1)};
    engine::testing::PointerAt(app.input(), TileCentre(app, trace[0]), true);
  } else if (phase == 1 && !trace.empty()) {
    engine::testing::PointerAt(app.input(), TileCentre(app, trace[1]), true);
  } else if (phase == 2 && !trace.empty()) {
    engine::testing::PointerAt(app.input(), TileCentre(app, trace[1]), false);
    trace.clear();
  }
}

// Consent is settled, so the consent popup does not lie over the board.
void RegisterWordGrid(engine::Runtime& runtime) {
  Tavolin::MobileAdsSettings::Of(runtime).consentSetting = Tavolin::ConsentSetting::NotRequired;
  Tavolin::Tilefind::RegisterTilefindScene(runtime);
}

// A thousand levels (a hundred packs of ten, each level the shipped first one) in a folder of
// their own, with the shipped settings.
std::filesystem::path ThousandLevelsRoot() {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("frame_bench_levels_" + std::to_string(::getpid()));
  return root;
}

void RegisterThousandLevels(engine::Runtime& runtime) {
  namespace fs = std::filesystem;
  const fs::path folder = ThousandLevelsRoot() / "tilefind";
  fs::create_directories(folder);
  const std::string settings = runtime.resources().LoadBytes("tilefind/settings.txt").value_or("");
  const std::string level = runtime.resources().LoadBytes("tilefind/pack_01/level_01.txt").value_or("x\nab\n");
  std::ofstream(folder / "settings.txt") << settings;
  std::ofstream list(folder / "packs.txt");
  for (int p = 0; p < 100; ++p) {
    const std::string name = "pack_" + std::to_string(p);
    list << name << "\t第 " << p + 1 << " 包\t10\n";
    fs::create_directories(folder / name);
    for (int l = 1; l <= 10; ++l) {
      char file[32];
      std::snprintf(file, sizeof file, "level_%02d.txt", l);
      std::ofstream(folder / name / file) << level;
    }
  }
  Tavolin::MobileAdsSettings::Of(runtime).consentSetting = Tavolin::ConsentSetting::NotRequired;
  Tavolin::Tilefind::TilefindSceneOptions options;
  options.contentRoot = ThousandLevelsRoot();
  Tavolin::Tilefind::RegisterTilefindScene(runtime, options);
}

void OpenLevelList(engine::testing::Driver& app) {
  app.Tap("Canvas/MainScreen/SafeArea/LevelListButton");
  app.RunFor(0.6f);
  app.input().SetMousePosition(app.ScreenCenterOf("Canvas/LevelListScreen/SafeArea/PackList"));
}

// The wheel down the list and back, a pack opened now and then.
void ScrollLevels(engine::testing::Driver& app, int frame) {
  app.input().AddScroll({0, (frame / 120) % 2 == 0 ? -1.5f : 1.5f});
  if (frame % 90 == 45) {
    if (auto* screen = app.runtime().FindComponent<Tavolin::Tilefind::LevelListScreen>())
      if (auto* list = screen->listHandler())
        if (auto* pack = dynamic_cast<Tavolin::Tilefind::PackListItem*>(list->ItemAt(list->topItemIndex() + 1)))
          pack->OnPackClicked();
  }
}

// The glossary with every shipped entry met, the wheel moving through the list.
void OpenFullGlossary(engine::testing::Driver& app) {
  for (const Learner::GlossaryEntry& e : Learner::Glossary::Of(app.runtime()).entries())
    Learner::NoteMet(app.runtime(), e.key, Learner::Game::Crossword);
  app.runtime().LoadSceneNow(Learner::kGlossaryScene);
  app.Frames(2);
  app.input().SetMousePosition(app.ScreenCenterOf("Canvas/SafeArea/List"));
}

// Scrolling down and back, and now and then a letter typed into the search or taken back (each
// one searches the whole glossary again).
void ScrollAndSearchGlossary(engine::testing::Driver& app, int frame) {
  app.input().AddScroll({0, (frame / 120) % 2 == 0 ? -1.5f : 1.5f});
  if (frame % 60 == 30) {
    if ((frame / 60) % 2 == 0) app.input().AddKeyEvent({true, engine::Key::Character, u'y'});
    else app.input().AddKeyEvent({true, engine::Key::Backspace, 0});
  }
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  std::string only;  // a part of the scene names to run
  std::string changes;  // which runs of each scene: still, animated, full (all when empty)
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if ((std::strcmp(argv[i], "--scene") == 0 || std::strcmp(argv[i], "--only") == 0) && i + 1 < argc) {
      only = argv[++i];
    } else if (std::strcmp(argv[i], "--dump") == 0) {
      dumpFrames = true;
    } else if (std::strcmp(argv[i], "--change") == 0 && i + 1 < argc) {
      changes = argv[++i];
    } else {
      std::fprintf(stderr, "usage: frame_bench [--frames N] [--scene PART-OF-NAME] [--change still|animated|full] [--dump]\n");
      return 2;
    }
  }
  engine::Log::SetEchoLevel(engine::LogLevel::Error);
  const BenchScene scenes[] = {
      {"stress (500 labels, 500 images)", bench::kStressScene, bench::RegisterStressScene, nullptr},
      {"crossword main screen", CrosswordGame::kMainSceneName, CrosswordGame::RegisterMainScene, nullptr},
      {"crossword game screen", CrosswordGame::kMainSceneName, CrosswordGame::RegisterMainScene, OpenFirstPuzzle},
      {"scramble stage Tebo_GameCY", "Tebo_GameCY", Jumbla::RegisterJumblaScenes, nullptr},
      {"matching stage Tebo_GameTextText", "Tebo_GameTextText", Pairo::RegisterPairoScenes, nullptr},
      {"start menu", "Tebo_StartMenu", Menus::RegisterMenuScenes, nullptr},
      {"word-grid game screen, tracing", Tavolin::Tilefind::kSceneName, RegisterWordGrid, OpenWordGrid,
       TraceBackAndForth},
      {"word-grid game screen, tiles falling", Tavolin::Tilefind::kSceneName, RegisterWordGrid, OpenWordGrid,
       FindWordsAndFall},
      {"word-grid level list, scrolling a thousand levels", Tavolin::Tilefind::kSceneName, RegisterThousandLevels,
       OpenLevelList, ScrollLevels},
      {"glossary, every entry met, scrolling and searching", Learner::kGlossaryScene, Learner::RegisterLearnerScenes,
       OpenFullGlossary, ScrollAndSearchGlossary},
  };
  int failures = 0;
  for (const BenchScene& s : scenes)
    if (std::string(s.label).find(only) != std::string::npos)
      {
        // A scene with its own per-frame action (a trace, tiles falling, a scroll) is measured
        // with that action only.
        if (s.perFrame) failures += RunScene(s, Change::Still, frames);
        else
          for (Change c : {Change::Still, Change::Animated, Change::Full})
            if (changes.empty() || changes.find(ChangeName(c)) != std::string::npos) failures += RunScene(s, c, frames);
      }
  std::printf("\n| scene | change | drawing p99 / 16.7 ms | frame p99 / 16.7 ms |\n|---|---|---|---|\n");
  for (const SummaryRow& r : summary)
    std::printf("| %s | %s | %.3f | %.3f |\n", r.scene.c_str(), ChangeName(r.change), r.drawingP99, r.frameP99);
  std::error_code ignored;
  std::filesystem::remove_all(ThousandLevelsRoot(), ignored);
  return failures == 0 ? 0 : 1;
}
