#pragma once
// The program's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace arcade {

// Bounds on how long a run may be asked to go: a day of frames at 60 a second, a day of waiting.
inline constexpr int kMaxFrames = 60 * 60 * 60 * 24;
inline constexpr double kMaxWaitSeconds = 60.0 * 60 * 24;

struct AppOptions {
  std::string scene;                                 // empty: "Main" when registered, else "Sample"
  std::optional<std::filesystem::path> dataDir;      // empty: the app's XDG data folder
  bool headless = false;
  std::optional<int> frames;                         // frames of 1/60 s, then exit
  std::optional<uint32_t> seed;                      // the same deals on every run
  std::optional<std::filesystem::path> screenshot;   // PNG of the last frame
  std::optional<std::filesystem::path> script;
  bool dumpTree = false;
  bool verbose = false;  // every log line; otherwise warnings and errors only
  std::optional<engine::RectF> safeArea;             // pixels from the bottom-left
  std::optional<int> width, height;                  // --size WxH
  std::optional<float> dpi;                          // --dpi N, headless runs
  bool help = false;
};

struct ParsedCommandLine {
  AppOptions options;
  std::string error;  // empty when the command line was good
};

// `args` without the program name. Options take their value as the next argument or after '='
// ("--frames 10", "--frames=10").
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string HelpText();

}  // namespace arcade
