#pragma once
// Runs the program as its command line asks: the window, or headless frames and scripts.
#include <iosfwd>
#include <string>

#include "app/command_line.h"

namespace engine {
class SceneRegistry;
}

namespace arcade {

// Exit status of a run.
enum ExitCode : int { kExitOk = 0, kExitScriptFailed = 1, kExitCannotRun = 2 };

// The scene to start on: `asked` when given, else "Main" when registered, else "Sample".
std::string StartSceneName(const engine::SceneRegistry& scenes, const std::string& asked);

// Messages for the person at the terminal go to `out` (tree dumps, "script ok") and `err`.
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace arcade
