#pragma once
// Acting as a player on a headless runtime: taps objects by path, drags, types, presses keys
// and logical buttons, steps frames, reads labels and the tree. Used by the tests (through
// TestApp), the tools and the crossword's autoplay.
#include <functional>
#include <optional>
#include <string>

#include "engine/backends/headless/headless_app.h"
#include "engine/core/math.h"
#include "engine/platform/input.h"
#include "engine/testing/temp_data_dir.h"

namespace engine {
class SceneObject;
}

namespace engine::testing {

// One frame's worth of player input, shared by the driver and the script player.
// The pointer at `screen`, held down or not.
void PointerAt(Input& input, Vec2 screen, bool down);
// A press and a release at `screen` within one frame (a fast click or a short touch).
void QuickTapAt(Input& input, Vec2 screen);
// The key's down and up events and the logical button the input map gives it, held down; returns
// that button (null when none) for the caller to let go after the frame.
const char* PressKey(Input& input, engine::Key key, char16_t character = 0);
// Each UTF-8 character as a typed key's down and up events.
void TypeText(Input& input, const std::string& utf8);

namespace detail {
// Made before the app, so that the app can be given the folder (removed after the app).
struct DataDirHolder {
  std::optional<TempDataDir> temp;
  HeadlessOptions WithDataDir(HeadlessOptions options);
};
}  // namespace detail

class Driver : private detail::DataDirHolder, public HeadlessApp {
 public:
  // Without a data folder in the options, a fresh temporary one, removed at the end.
  explicit Driver(HeadlessOptions options = {});

  // What happens when an action names a path with nothing at it (after the log line); the
  // test app turns it into a test failure.
  void SetMissingPathHandler(std::function<void(const std::string& message)> handler) {
    missingPath_ = std::move(handler);
  }

  // --- Acting --------------------------------------------------------------------------
  // Finds an object by path from the scene root (or persistent root).
  SceneObject* Find(const std::string& path) const;
  // Press and release at the centre of the object, one frame each. False when not found.
  bool Tap(const std::string& path);
  bool TapAt(Vec2 screen);
  // Press and release within one frame, as a fast click or a touchpad tap arrives.
  bool QuickTap(const std::string& path);
  bool QuickTapAt(Vec2 screen);
  bool Press(const std::string& path);
  bool DragTo(const std::string& path);   // moves a held pointer to the object's centre
  bool DragBy(Vec2 screenDelta, int frames = 5);
  bool Release(const std::string& path = {});
  // Key down and up within one frame, with the logical button the input map gives the key.
  void Key(engine::Key key, char16_t character = 0);
  void Type(const std::string& utf8);          // each character as a key event, one frame
  void Button(const std::string& name);        // a logical button down for one frame

  // --- Reading -------------------------------------------------------------------------
  std::optional<std::string> LabelText(const std::string& path) const;  // UTF-8
  std::optional<bool> ActiveInHierarchy(const std::string& path) const;
  Vec2 ScreenCenterOf(const std::string& path) const;

  // A text dump of the live tree: names, active flags, rectangles and label texts.
  std::string DumpTree() const;

 private:
  // The object's screen centre; false, with a log line and the missing-path handler, when
  // nothing is at the path.
  bool CenterOrReport(const std::string& path, Vec2& centre);
  std::function<void(const std::string&)> missingPath_;
  Vec2 pointer_;
  bool pointerDown_ = false;
};

}  // namespace engine::testing
