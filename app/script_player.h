#pragma once
// Plays a parsed script against a running Runtime, one frame at a time. The player is called
// before each frame (headless loop or the window's beforeFrame callback): it runs every command
// that needs no frame (expectations, dumps, screenshots), sets up the input of the coming frame
// for the next pointer or key command, and says whether it wants that frame. The same player
// drives headless runs and the window, so a script behaves alike in both.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/script_parser.h"
#include "engine/core/math.h"

namespace engine {
class Runtime;
class Input;
class SceneObject;
}

namespace arcade {

// Writes the current frame as a PNG; false with a reason in `why` when it cannot.
using ScreenshotFn = std::function<bool(const std::filesystem::path& file, std::string& why)>;

class ScriptPlayer {
 public:
  // `scriptName` prefixes failure messages ("play.script:3: ...").
  ScriptPlayer(std::vector<ScriptCommand> commands, std::string scriptName, ScreenshotFn screenshot = {});

  // Runs commands up to the next one that needs a frame. True: step one frame, then call again.
  // False: the script has ended (all commands ran, `quit`, or a failure).
  bool BeforeFrame(engine::Runtime& runtime);

  // Every command ran, or `quit` was reached.
  bool finished() const { return index_ >= commands_.size() || quit_; }
  bool quitReached() const { return quit_; }
  bool failed() const { return !failure_.empty(); }
  // "name:line: what was expected, what was found".
  const std::string& failure() const { return failure_; }
  size_t commandCount() const { return commands_.size(); }

  // The program ended (the window closed, the game quit) before the script did: a failure
  // naming the first command that did not run.
  void StoppedEarly();

  // Frames of a `drag`: the pointer moves in this many even steps.
  static constexpr int kDragFrames = 5;
  // Longest wait (seconds) for background work before a command, and most frames given to
  // answers that lead to more (a finished job whose owner starts the next).
  static constexpr double kMostBackgroundWait = 10;
  static constexpr int kMostSettleFrames = 10;

 private:
  enum class Step { Frame, FrameThenNext, Next, Fail };
  Step Run(const ScriptCommand& c, engine::Runtime& runtime);
  engine::SceneObject* Resolve(const ScriptCommand& c, engine::Runtime& runtime, bool mustBeActive);
  Step Fail(const ScriptCommand& c, const std::string& message);
  void ReleaseMomentaryInput(engine::Input& input);
  void Advance();

  std::vector<ScriptCommand> commands_;
  std::string scriptName_;
  ScreenshotFn screenshot_;
  size_t index_ = 0;
  int settleFrames_ = 0;  // frames stepped for background work before the current command
  int phase_ = 0;             // progress inside the current command
  double waitStart_ = 0;
  engine::Vec2 pointer_;
  bool pointerDown_ = false;
  engine::Vec2 dragFrom_, dragTo_;
  std::vector<std::string> momentaryButtons_;  // logical buttons held for one frame by `key`
  bool quit_ = false;
  std::string failure_;
};

}  // namespace arcade
