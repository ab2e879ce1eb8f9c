#pragma once
// The headless backend: a Runtime with in-process services and no window, and the frame pump
// that steps it. Tests, scripts, tools and benchmarks drive it; acting as a player (taps, keys,
// reading labels) is the testing module's job (engine/testing).
#include <filesystem>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/system_services.h"
#include "engine/platform/text_measurer.h"

namespace engine {

struct HeadlessOptions {
  std::filesystem::path contentDir;  // empty: the source tree's content/
  std::filesystem::path dataDir;     // saves and settings; the testing module makes a temporary one
  int screenWidth = 1080;
  int screenHeight = 1920;
  float frameSeconds = 1.f / 60.f;
  // Measures text for layout and for off-screen drawing alike; null: the estimate.
  std::shared_ptr<TextMeasurer> textMeasurer;
};

class HeadlessApp {
 public:
  explicit HeadlessApp(HeadlessOptions options = {});
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  Runtime& runtime() { return *runtime_; }
  const Runtime& runtime() const { return *runtime_; }
  Input& input() { return *input_; }
  DesktopSystemServices& system() { return *system_; }
  NullAudioDevice& audio() { return *audio_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // --- Frames --------------------------------------------------------------------------
  void Frame();                    // one frame of the default length
  void Frames(int n);
  void RunFor(float seconds);      // frames of the default length
  void Step(float seconds);        // one frame of exactly this length

 private:
  void PumpFrame(float seconds);
  HeadlessOptions options_;
  std::filesystem::path dataDir_;
  std::shared_ptr<Input> input_;
  std::shared_ptr<NullAudioDevice> audio_;
  std::shared_ptr<DesktopSystemServices> system_;
  std::unique_ptr<Runtime> runtime_;
};

// The source tree's content folder (baked in at build time).
std::filesystem::path DefaultContentDir();

}  // namespace engine
