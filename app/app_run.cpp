#include "app/app_run.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/content_location.h"
#include "app/scene_catalog.h"
#include "app/script_parser.h"
#include "app/script_player.h"
#include "engine/testing/tree_dump.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/ui/ui_install.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_writer.h"
#include "engine/platform/audio.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/input.h"
#include "engine/platform/resources.h"
#include "engine/platform/save_status.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/system_services.h"
#include "engine/platform/text_measurer.h"

#ifdef IDIOM_HAVE_SDL
#include "engine/backends/sdl/sdl_backend.h"
#endif

namespace arcade {
namespace fs = std::filesystem;

namespace {

constexpr const char* kNoScreenshots = "screenshots need the window backend, and this build has none";

#ifdef IDIOM_HAVE_SDL
constexpr bool kHaveWindowBackend = true;
#else
constexpr bool kHaveWindowBackend = false;
#endif

bool SaveScreenshot([[maybe_unused]] engine::Runtime& runtime, [[maybe_unused]] const fs::path& file, std::string& why) {
#ifdef IDIOM_HAVE_SDL
  if (engine::sdl::SaveScreenshot(runtime, file)) return true;
  why = "could not write " + file.string();
  return false;
#else
  why = kNoScreenshots;
  return false;
#endif
}

// The script, read and parsed before anything opens.
struct LoadedScript {
  std::vector<ScriptCommand> commands;
  std::string name;
};

std::optional<LoadedScript> LoadScript(const fs::path& file, std::ostream& err, int& exitCode) {
  std::error_code ec;
  std::ifstream in;
  if (fs::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  std::stringstream text;
  if (in.is_open()) text << in.rdbuf();
  if (!in.is_open() || in.bad()) {
    err << "Cannot read the script " << file.string() << "\n";
    exitCode = kExitCannotRun;
    return std::nullopt;
  }
  ParsedScript parsed = ParseScript(text.str());
  const std::string name = file.filename().string();
  if (parsed.error) {
    err << name << ":" << parsed.error->line << ": " << parsed.error->message << "\n";
    exitCode = kExitScriptFailed;
    return std::nullopt;
  }
  if (!kHaveWindowBackend) {
    for (const ScriptCommand& c : parsed.commands) {
      if (c.op != ScriptOp::Screenshot) continue;
      err << name << ":" << c.line << ": " << kNoScreenshots << "\n";
      exitCode = kExitCannotRun;
      return std::nullopt;
    }
  }
  return LoadedScript{std::move(parsed.commands), name};
}

fs::path ChooseDataDir(const AppOptions& options) {
  return options.dataDir ? *options.dataDir : engine::DefaultDataFolder();
}

// The data folder as the run finds it: whether it can hold saves and whether this run holds it.
struct DataFolderAtStart {
  fs::path dir;
  std::string unusable;  // why no save can be made there, or ""
  std::string inUse;     // why another program holds it, or ""
  engine::DataFolderLock lock;
};

void PrepareDataFolder(const fs::path& dir, DataFolderAtStart& folder) {
  folder.dir = dir;
  folder.unusable = engine::CheckDataFolder(dir);
  if (!folder.unusable.empty()) return;
  if (!folder.lock.Acquire(dir, folder.inUse)) return;
  // Ours alone now: what a killed run left half-written can go.
  engine::RemoveStaleTempFiles(dir);
}

// Tells the runtime what it may not save (the player sees the notice once).
void ApplyDataFolder(engine::Runtime& runtime, const DataFolderAtStart& folder, std::ostream& err) {
  if (!folder.inUse.empty()) {
    const std::string why = "[App] " + folder.inUse + "; this run saves nothing";
    err << why << "\n";
    runtime.settings().StopSaving(why);
    runtime.State<engine::SaveStatus>().StopAllSaves(why);
  } else if (!folder.unusable.empty()) {
    runtime.State<engine::SaveStatus>().CannotSave("[App] The data folder cannot hold saves: " + folder.unusable);
  }
}

// A simulated safe area must lie inside the screen; false with a message when it does not.
bool SafeAreaFits(const engine::RectF& area, int width, int height, std::ostream& err) {
  if (area.xMax() <= static_cast<float>(width) && area.yMax() <= static_cast<float>(height)) return true;
  err << "--safe-area must lie inside the " << width << "x" << height << " screen\n";
  return false;
}

// Leaves the scene as quitting does: every destroy hook runs, so the games write their files.
void LeaveScene(engine::Runtime& runtime) {
  for (engine::SceneObject* root : {&runtime.sceneRoot(), &runtime.persistentRoot()})
    for (const auto& child : root->children()) runtime.Destroy(*child);
  runtime.Step(0);
}

// Saves of the run that did not reach the disk.
int FailedSaves(engine::Runtime& runtime) {
  return runtime.State<engine::SaveStatus>().failedSaves() + runtime.settings().failedSaves();
}

// Loads the asked scene (or the default one); false with a message naming the known scenes.
bool LoadStartScene(engine::Runtime& runtime, const AppOptions& options, std::ostream& err) {
  const std::string scene = StartSceneName(runtime.scenes(), options.scene);
  if (options.seed) {
    runtime.SetRandomSeed(*options.seed);
    runtime.SetSideSeed(*options.seed);  // the ads layer's answers too
  }
  if (runtime.scenes().Find(scene) && runtime.LoadSceneNow(scene)) return true;
  err << "No scene named '" << scene << "'. Scenes:";
  for (const std::string& name : runtime.scenes().Names()) err << " " << name;
  err << "\n";
  return false;
}

// What every run does at its end: the screenshot, the tree dump, the script's verdict.
int Finish(engine::Runtime& runtime, const AppOptions& options, ScriptPlayer* player, int code, std::ostream& out,
           std::ostream& err) {
  if (options.screenshot) {
    std::string why;
    if (!SaveScreenshot(runtime, *options.screenshot, why)) {
      err << "Screenshot " << options.screenshot->string() << ": " << why << "\n";
      if (code == kExitOk) code = kExitScriptFailed;
    }
  }
  if (options.dumpTree) out << engine::testing::DumpSceneTree(runtime);
  if (player) {
    if (player->failed()) {
      err << player->failure() << "\n";
      return kExitScriptFailed;
    }
    out << "script ok: " << options.script->filename().string() << " (" << player->commandCount() << " commands)\n";
  }
  return code;
}

int RunHeadless(const AppOptions& options, std::optional<LoadedScript> script, std::ostream& out, std::ostream& err) {
  engine::HeadlessOptions ho;
  ho.contentDir = FindContentDir();
  ho.dataDir = ChooseDataDir(options);
  DataFolderAtStart folder;
  PrepareDataFolder(ho.dataDir, folder);
  if (!folder.unusable.empty()) {
    err << "The data folder cannot hold saves: " << folder.unusable << "\n";
    return kExitCannotRun;
  }
  if (options.width) ho.screenWidth = *options.width;
  if (options.height) ho.screenHeight = *options.height;
#ifdef IDIOM_HAVE_SDL
  // Laid out with the real font, as in the window and as screenshots draw it.
  ho.textMeasurer = engine::sdl::MakeTextMeasurer();
#endif
  engine::HeadlessApp app(ho);
  engine::Runtime& runtime = app.runtime();
  if (options.dpi) runtime.screen().dpi = *options.dpi;
  ApplyDataFolder(runtime, folder, err);
  engine::StartSaveWriter(runtime);  // saves in play do not stall a frame
  if (options.safeArea) {
    if (!SafeAreaFits(*options.safeArea, runtime.screen().width, runtime.screen().height, err)) return kExitCannotRun;
    runtime.screen().safeArea = *options.safeArea;
  }
  RegisterAllScenes(runtime);
  if (!LoadStartScene(runtime, options, err)) return kExitCannotRun;

  auto quitting = [&] { return runtime.quitRequested() || app.system().quitRequested; };
  std::unique_ptr<ScriptPlayer> player;
  if (script) {
    player = std::make_unique<ScriptPlayer>(std::move(script->commands), script->name,
                                            [&runtime](const fs::path& f, std::string& why) { return SaveScreenshot(runtime, f, why); });
    while (!quitting() && player->BeforeFrame(runtime)) app.Frame();
    if (quitting()) player->StoppedEarly();
  }
  // Without a script, one frame at least, so that every component has started and laid out.
  const int frames = options.frames.value_or(script ? 0 : 1);
  if (!player || !player->failed())
    for (int i = 0; i < frames && !quitting(); ++i) app.Frame();
  int code = Finish(runtime, options, player.get(), kExitOk, out, err);
  LeaveScene(runtime);
  engine::FinishSaveWrites(runtime);
  if (int failed = FailedSaves(runtime); failed > 0) {
    err << failed << (failed == 1 ? " save" : " saves") << " could not be written (the log says why)\n";
    if (code == kExitOk) code = kExitScriptFailed;
  }
  return code;
}

int RunWindowed(const AppOptions& options, std::optional<LoadedScript> script, std::ostream& out, std::ostream& err) {
#ifdef IDIOM_HAVE_SDL
  std::string why;
  if (!engine::sdl::DisplayAvailable(&why)) {
    err << "No display to open a window on (" << why << ").\n"
        << "Use --headless to run without a window, and --screenshot FILE to see a frame.\n";
    return kExitCannotRun;
  }
  const fs::path dataDir = ChooseDataDir(options);
  DataFolderAtStart folder;
  PrepareDataFolder(dataDir, folder);
  if (!folder.unusable.empty()) err << "Warning: the data folder cannot hold saves: " << folder.unusable << "\n";
  engine::RuntimeServices services;
  services.input = std::make_shared<engine::Input>();
  services.settings = std::make_shared<engine::SettingsStore>(dataDir / "settings.txt");
  services.resources = std::make_shared<engine::Resources>(FindContentDir());
  services.audio = std::make_shared<engine::NullAudioDevice>();
  services.system = std::make_shared<engine::DesktopSystemServices>(dataDir, false);
  services.textMeasurer = std::make_shared<engine::EstimateTextMeasurer>();
  engine::sdl::InstallServices(services, true);
  engine::Runtime runtime(std::move(services));
  engine::InstallUi(runtime);
  ApplyDataFolder(runtime, folder, err);
  engine::StartSaveWriter(runtime);  // saves in play do not stall a frame
  RegisterAllScenes(runtime);
  if (!LoadStartScene(runtime, options, err)) return kExitCannotRun;

  engine::sdl::WindowOptions wo;
  if (options.width) wo.width = *options.width;
  if (options.height) wo.height = *options.height;
  // The window's own size is known only once it opens; a given one is checked here.
  if (options.safeArea && wo.width > 0 && wo.height > 0 && !SafeAreaFits(*options.safeArea, wo.width, wo.height, err))
    return kExitCannotRun;
  wo.safeArea = options.safeArea;
  wo.sleepWhenStill = !script && !options.frames;  // frame counts keep their pace

  std::unique_ptr<ScriptPlayer> player;
  if (script)
    player = std::make_unique<ScriptPlayer>(std::move(script->commands), script->name,
                                            [&runtime](const fs::path& f, std::string& w) { return SaveScreenshot(runtime, f, w); });
  // After the script (if any), --frames more frames, then the window closes; without --frames
  // the window stays open for the person at it.
  int framesLeft = options.frames.value_or(-1);
  auto beforeFrame = [&]() -> bool {
    if (player && !player->finished() && !player->failed()) {
      if (player->BeforeFrame(runtime)) return true;
      if (player->failed() || player->quitReached()) {
        runtime.RequestQuit();
        return false;
      }
    }
    if (framesLeft == 0) {
      runtime.RequestQuit();
      return false;
    }
    if (framesLeft > 0) --framesLeft;
    return true;
  };
  int code = engine::sdl::RunWindow(runtime, wo, beforeFrame);
  if (player) player->StoppedEarly();  // the window closed with commands still to run
  return Finish(runtime, options, player.get(), code, out, err);
#else
  (void)options;
  (void)script;
  (void)out;
  err << "This build has no window backend.\n"
      << "Use --headless to run without a window (and --script or --dump-tree to check a scene).\n";
  return kExitCannotRun;
#endif
}

}  // namespace

std::string StartSceneName(const engine::SceneRegistry& scenes, const std::string& asked) {
  if (!asked.empty()) return asked;
  return scenes.Find("Main") ? "Main" : "Sample";
}

int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err) {
  if (options.help) {
    out << HelpText();
    return kExitOk;
  }
  if (options.screenshot && !kHaveWindowBackend) {
    err << "--screenshot: " << kNoScreenshots << ".\n";
    return kExitCannotRun;
  }
  // A player's terminal shows what needs attention; --verbose shows the rest.
  engine::Log::SetEchoLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
  std::optional<LoadedScript> script;
  if (options.script) {
    int code = kExitOk;
    script = LoadScript(*options.script, err, code);
    if (!script) return code;
  }
  return options.headless ? RunHeadless(options, std::move(script), out, err)
                          : RunWindowed(options, std::move(script), out, err);
}

}  // namespace arcade
