/*
 * Turns a list of script commands into input, checks and files between the frames of a running
 * game. The caller alternates BeforeFrame with one stepped frame until BeforeFrame returns false.
 * A call hands the current command to Run, whose Step result decides whether the loop moves on,
 * asks for a frame or ends. index_ and phase_ keep the position between calls, so a command that
 * spans several frames resumes where it stopped. A failure is stored as text, and a non-empty text
 * is what ends the script.
 */
#include "app/script_player.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/testing/driver.h"
#include "engine/testing/tree_dump.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace arcade {
namespace fs = std::filesystem;

namespace {
// Frame lengths in float add up to a hair under the asked seconds; this much is close enough.
constexpr double kWaitTolerance = 1e-4;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The error of create_directories is dropped, because a folder that could not be made shows up
// when the stream fails to open. A bare file name has no parent path and skips that step. `why` is
// changed only on failure.
bool WriteTextFile(const fs::path& file, const std::string& text, std::string& why) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (!out) {
    why = "could not write " + file.string();
    return false;
  }
  return true;
}
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::string scriptName, ScreenshotFn screenshot)
    : commands_(std::move(commands)), scriptName_(std::move(scriptName)), screenshot_(std::move(screenshot)) {}

bool ScriptPlayer::BeforeFrame(engine::Runtime& runtime) {
  // Has to come before the loop: when the last command was a key, the script is already finished
  // here and the button would otherwise stay down.
  ReleaseMomentaryInput(runtime.input());
  while (!finished() && !failed()) {
    const ScriptCommand& c = commands_[index_];
    // Work on other threads (a request, a board being made) ends before a command starts, and
    // its answers reach the game in a frame of their own: a script plays alike however fast
    // the machine runs its frames against those threads.
    if (phase_ == 0 && settleFrames_ < kMostSettleFrames &&
        (runtime.backgroundWorkInFlight() > 0 || runtime.postedCallsPending())) {
      ++settleFrames_;
      if (!runtime.WaitForBackgroundWork(kMostBackgroundWait)) {
        engine::Log::Warning(scriptName_ + ":" + std::to_string(c.line) + ": background work still running after " +
                             std::to_string(static_cast<int>(kMostBackgroundWait)) + " s; going on");
        // Uses up the settle budget, so the next call starts the command instead of waiting the
        // full time again.
        settleFrames_ = kMostSettleFrames;
      }
      return true;
    }
    switch (Run(c, runtime)) {
      case Step::Frame:
        return true;
      case Step::FrameThenNext:
        Advance();
        return true;
      case Step::Next:
        Advance();
        break;
      case Step::Fail:
        return false;
    }
  }
  return false;
}

// phase_ and settleFrames_ belong to one command, so both go back to zero with each step of the
// index; a leftover phase_ would make a following tap skip its press.
void ScriptPlayer::Advance() {
  ++index_;
  phase_ = 0;
  settleFrames_ = 0;
}

void ScriptPlayer::StoppedEarly() {
  if (finished() || failed()) return;
  const ScriptCommand& c = commands_[index_];
  Fail(c, std::string(ScriptOpName(c.op)) + ": the program ended before this command could finish");
}

void ScriptPlayer::ReleaseMomentaryInput(engine::Input& input) {
  for (const std::string& b : momentaryButtons_) input.SetButton(b, false);
  momentaryButtons_.clear();
}

// The prefix keeps the stored text non-empty even for an empty message, which failed() depends on.
// index_ stays on the failing command.
ScriptPlayer::Step ScriptPlayer::Fail(const ScriptCommand& c, const std::string& message) {
  failure_ = scriptName_ + ":" + std::to_string(c.line) + ": " + message;
  return Step::Fail;
}

// Returns null only after Fail has stored the reason, so callers just return Step::Fail. Pointer
// commands ask for an active object, while the expect commands must also be able to look at hidden
// ones.
engine::SceneObject* ScriptPlayer::Resolve(const ScriptCommand& c, engine::Runtime& runtime, bool mustBeActive) {
  const std::string what = std::string(ScriptOpName(c.op)) + " " + c.path + ": ";
  engine::SceneObject* o = engine::testing::FindByPath(runtime, c.path);
  if (!o) {
    Fail(c, what + "expected an object at " + Quoted(c.path) + ", found none (" + engine::testing::DescribeMissingPath(runtime, c.path) + ")");
    return nullptr;
  }
  if (mustBeActive && !o->ActiveInHierarchy()) {
    // A player cannot touch what is not shown; the pointer would land on whatever lies beneath.
    Fail(c, what + "expected an active object, found one that is switched off");
    return nullptr;
  }
  return o;
}

// Called again with the same command until it returns Next or FrameThenNext; phase_ tells how far
// it got. Frame repeats the command after a frame, FrameThenNext needs one more frame but is done,
// Next is done without one.
ScriptPlayer::Step ScriptPlayer::Run(const ScriptCommand& c, engine::Runtime& runtime) {
  engine::Input& input = runtime.input();
  const std::string what = std::string(ScriptOpName(c.op)) + " " + c.path + ": ";
  switch (c.op) {
    case ScriptOp::Tap: {
      if (phase_ == 0) {
        engine::SceneObject* o = Resolve(c, runtime, true);
        if (!o) return Step::Fail;
        pointer_ = o->rect().ScreenRect().center();
        engine::testing::PointerAt(input, pointer_, true);
        phase_ = 1;
        return Step::Frame;
      }
      // The second call releases at the stored position without resolving the path again, so a
      // press that hides its own button does not fail the tap.
      input.SetMouseButton(0, false);
      pointerDown_ = false;
      return Step::FrameThenNext;
    }
    case ScriptOp::QuickTap: {
      engine::SceneObject* o = Resolve(c, runtime, true);
      if (!o) return Step::Fail;
      pointer_ = o->rect().ScreenRect().center();
      engine::testing::QuickTapAt(input, pointer_);
      pointerDown_ = false;
      return Step::FrameThenNext;
    }
    case ScriptOp::Press: {
      engine::SceneObject* o = Resolve(c, runtime, true);
      if (!o) return Step::Fail;
      pointer_ = o->rect().ScreenRect().center();
      engine::testing::PointerAt(input, pointer_, true);
      // Outlives this command, so that a following drag keeps the button held.
      pointerDown_ = true;
      return Step::FrameThenNext;
    }
    case ScriptOp::Drag: {
      if (phase_ == 0) {
        engine::SceneObject* o = Resolve(c, runtime, true);
        if (!o) return Step::Fail;
        // A drag starts wherever the pointer was left. The target is read once, so an object that
        // moves during the drag is not followed.
        dragFrom_ = pointer_;
        dragTo_ = o->rect().ScreenRect().center();
      }
      ++phase_;
      // phase_ has just been raised, so it runs from 1 to 5 and the factor from 0.2 to 1: going
      // from x 100 to x 600, the stops are 200, 300, 400, 500 and 600.
      pointer_ = dragFrom_ + (dragTo_ - dragFrom_) * (static_cast<float>(phase_) / kDragFrames);
      engine::testing::PointerAt(input, pointer_, pointerDown_);
      return phase_ >= kDragFrames ? Step::FrameThenNext : Step::Frame;
    }
    case ScriptOp::Release: {
      if (!c.path.empty()) {
        engine::SceneObject* o = Resolve(c, runtime, true);
        if (!o) return Step::Fail;
        pointer_ = o->rect().ScreenRect().center();
        input.SetMousePosition(pointer_);
      }
      input.SetMouseButton(0, false);
      pointerDown_ = false;
      return Step::FrameThenNext;
    }
    case ScriptOp::Key: {
      // With the logical button the key feeds, as in the window; let go after the frame.
      if (const char* button = engine::testing::PressKey(input, c.key)) momentaryButtons_.push_back(button);
      return Step::FrameThenNext;
    }
    case ScriptOp::Type: {
      engine::testing::TypeText(input, c.text);
      return Step::FrameThenNext;
    }
    case ScriptOp::Wait: {
      const double now = runtime.time().unscaledTime;
      if (phase_ == 0) {
        waitStart_ = now;
        phase_ = 1;
      }
      // Next rather than FrameThenNext, since the waited frames have already been stepped. On the
      // first call the difference is 0, so a wait of 0 takes no frame.
      return now - waitStart_ + kWaitTolerance >= c.seconds ? Step::Next : Step::Frame;
    }
    case ScriptOp::Frames: {
      if (phase_ >= c.count) return Step::Next;
      ++phase_;
      return Step::Frame;
    }
    case ScriptOp::Screenshot: {
      std::string why = "screenshots need the window backend (this build has none)";
      // The callback is tested before it is called, because calling an empty std::function throws;
      // the preset reason then stands.
      if (!screenshot_ || !screenshot_(fs::path(c.text), why)) return Fail(c, "screenshot " + c.text + ": " + why);
      return Step::Next;
    }
    case ScriptOp::Dump: {
      std::string why;
      if (!WriteTextFile(fs::path(c.text), engine::testing::DumpSceneTree(runtime), why)) return Fail(c, "dump " + c.text + ": " + why);
      return Step::Next;
    }
    case ScriptOp::ExpectText: {
      engine::SceneObject* o = Resolve(c, runtime, false);
      if (!o) return Step::Fail;
      auto* label = o->GetComponent<engine::Label>();
      if (!label) return Fail(c, what + "expected a label with text " + Quoted(c.text) + ", found an object without a label");
      const std::string found = label->TextUtf8();
      if (found != c.text) return Fail(c, what + "expected text " + Quoted(c.text) + ", found " + Quoted(found));
      return Step::Next;
    }
    case ScriptOp::ExpectActive: {
      engine::SceneObject* o = Resolve(c, runtime, false);
      if (!o) return Step::Fail;
      const bool active = o->ActiveInHierarchy();
      if (active != c.active) {
        std::string found = active ? "yes" : (o->activeSelf() ? "no (a parent is switched off)" : "no");
        return Fail(c, what + "expected active " + (c.active ? "yes" : "no") + ", found " + found);
      }
      return Step::Next;
    }
    case ScriptOp::ExpectVolume: {
      // Counts the sources compared, so a tag that matches nothing fails instead of passing
      // unchecked. For this command c.path holds a tag, not a path.
      int sources = 0;
      for (engine::SceneObject* o : runtime.FindAllWithTag(c.path)) {
        auto* source = o->GetComponent<engine::SoundSource>();
        if (!source) continue;
        ++sources;
        if (std::abs(source->volume - c.volume) > 1e-4)
          return Fail(c, what + "expected volume " + engine::FormatFloat(static_cast<float>(c.volume)) + ", found " +
                             engine::FormatFloat(source->volume) + " on " + Quoted(o->Path()));
      }
      if (sources == 0) return Fail(c, what + "expected a sound source on an object tagged " + Quoted(c.path) + ", found none");
      return Step::Next;
    }
    case ScriptOp::Clock: {
      // The set time, running on with the frames' real time, so waits move the clock too.
      engine::Runtime* rt = &runtime;
      const int64_t setMs = c.wallClockMs;
      const double setAt = runtime.time().unscaledTime;
      // The lambda copies its values instead of referring to c, because the clock stays installed
      // after this command and even after the player is gone. 1.5 s of frame time after the set
      // moment gives setMs + 1500.
      runtime.SetWallClock([rt, setMs, setAt] {
        return setMs + static_cast<int64_t>(std::llround((rt->time().unscaledTime - setAt) * 1000.0));
      });
      return Step::Next;
    }
    case ScriptOp::Quit:
      // finished() turns true through this flag even with commands left, so the loop ends before
      // the next one.
      quit_ = true;
      return Step::Next;
  }
  return Step::Next;
}

}  // namespace arcade
