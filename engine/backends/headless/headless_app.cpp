/*
 * Builds a Runtime on in-process services and steps it by hand. The constructor settles the
 * folders, hands the services to the runtime, installs the UI and ties the wall clock to frame
 * time. Input, audio and system services stay shared with this class, so callers reach the very
 * objects the runtime uses.
 */
#include "engine/backends/headless/headless_app.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/ui_install.h"

#ifndef IDIOM_CONTENT_DIR
#define IDIOM_CONTENT_DIR "content"
#endif

namespace engine {
namespace fs = std::filesystem;

// An empty variable counts as unset. A folder given in the options comes before both.
fs::path DefaultContentDir() {
  if (const char* d = std::getenv("IDIOM_ARCADE_CONTENT_DIR"); d && *d) return d;
  return IDIOM_CONTENT_DIR;
}

HeadlessApp::HeadlessApp(HeadlessOptions options) : options_(std::move(options)), dataDir_(options_.dataDir) {
  // The fallback name is fixed, so runs without a folder share their saves.
  if (dataDir_.empty()) {
    // Never write into the working folder by accident.
    dataDir_ = fs::temp_directory_path() / "idiom-arcade-headless";
    Log::Error("[Headless] No data folder given; using " + dataDir_.string());
  }
  fs::path content = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  input_ = std::make_shared<Input>();
  audio_ = std::make_shared<NullAudioDevice>();
  system_ = std::make_shared<DesktopSystemServices>(dataDir_, true);
  RuntimeServices services;
  services.input = input_;
  services.settings = std::make_shared<SettingsStore>(dataDir_ / "settings.txt");
  services.resources = std::make_shared<Resources>(content);
  services.audio = audio_;
  services.system = system_;
  services.textMeasurer = options_.textMeasurer ? options_.textMeasurer : std::make_shared<EstimateTextMeasurer>();
  runtime_ = std::make_unique<Runtime>(std::move(services));
  InstallUi(*runtime_);
  // Headless frames run faster than real time; the wall clock follows the frames so that
  // wall-clock animations take as many frames as they would on screen.
  const int64_t startMs = SystemWallClockMs();
  Runtime* rt = runtime_.get();
  // After 90 frames of 1/60 the clock reads startMs + 1500.
  runtime_->SetWallClock([rt, startMs] { return startMs + static_cast<int64_t>(rt->time().unscaledTime * 1000.0); });
  runtime_->screen().width = options_.screenWidth;
  runtime_->screen().height = options_.screenHeight;
  runtime_->screen().safeArea = {0, 0, static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)};
}

HeadlessApp::~HeadlessApp() { runtime_.reset(); }

// Step comes first, so it sees input set since the last frame before BeginFrame starts the next
// one.
void HeadlessApp::PumpFrame(float seconds) {
  runtime_->Step(seconds);
  input_->BeginFrame();
}

void HeadlessApp::Frame() { PumpFrame(options_.frameSeconds); }
void HeadlessApp::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}
void HeadlessApp::RunFor(float seconds) {
  // Rounds to the nearest frame count; less than half a frame runs none.
  int n = static_cast<int>(seconds / options_.frameSeconds + 0.5f);
  Frames(n);
}
void HeadlessApp::Step(float seconds) { PumpFrame(seconds); }

}  // namespace engine
