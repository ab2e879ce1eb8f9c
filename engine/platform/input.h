#pragma once
// Logical input as the games read it. Backends feed raw events; the state is per frame:
// "down" and "up" flags hold for the frame in which the change happened.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/text.h"

namespace engine {

enum class Key {
  None, Escape, Return, Backspace, Tab, Space, Left, Right, Up, Down, Delete, Home, End,
  Character,  // a key that typed a character (see KeyEvent::character)
  Other
};

enum class DeviceType { Handheld, Desktop, Console };

struct KeyEvent {
  bool down = true;          // key-down (true) or key-up
  Key key = Key::None;
  char16_t character = 0;    // the typed character, 0 when none
};

// A press or release of the mouse's first button or of a touch, in arrival order. Several may
// come in one frame (a fast click presses and releases between two frames).
struct PointerButtonEvent {
  int touchId = -1;          // -1: the mouse; else the touch's id
  bool down = true;
  Vec2 position;             // screen pixels, origin bottom-left
};

struct Touch {
  int id = 0;
  Vec2 position;             // screen pixels, origin bottom-left
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// The input map: the logical button a key feeds, "Submit" for Return (the keypad's Enter
// arrives as Return) and Space, "Cancel" for Escape (the back key arrives as Escape); null for
// every other key. The window, the headless runtime and the script player all press through it.
const char* ButtonForKey(Key key);

class Input {
 public:
  // --- Read by games -------------------------------------------------------------------
  // Logical buttons: "Submit", "Cancel" (and any name a backend maps).
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // Axes in [-1, 1]: "Horizontal", "Vertical"; "Mouse X", "Mouse Y" are this frame's pointer motion.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  // This frame's wheel or touchpad scroll, in wheel notches (x right, y away from the player).
  Vec2 scrollDelta() const { return scrollDelta_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool multiTouchEnabled = true;
  // Presses and releases of this frame, in order (the held state alone misses a quick click).
  const std::vector<PointerButtonEvent>& pointerButtonEvents() const { return pointerEvents_; }
  // Key events of this frame, in order.
  const std::vector<KeyEvent>& keyEvents() const { return keyEvents_; }
  // The back key (Escape) went down this frame.
  bool BackPressed() const;
  bool touchScreenKeyboardSupported = false;
  // The input method's composing text (not yet entered; empty when not composing). Typed text
  // arrives as Key::Character events once the player picks it.
  const Text& composition() const { return composition_; }
  // Where text is being entered (screen pixels, origin bottom-left), set by a game each frame
  // it takes typed text; the window places the input method's candidate window beside it.
  std::optional<RectF> textInputArea;
  DeviceType deviceType = DeviceType::Desktop;

  // --- Fed by backends and tests -------------------------------------------------------
  void BeginFrame();  // clears this-frame flags and events
  void SetButton(std::string_view name, bool down);
  void SetAxis(std::string_view name, float value);
  void SetMouseButton(int button, bool down);
  void SetMousePosition(Vec2 screen);
  void AddMouseDelta(Vec2 delta);
  void AddScroll(Vec2 notches) { scrollDelta_ = scrollDelta_ + notches; }
  void AddKeyEvent(KeyEvent e);
  void SetComposition(Text text) { composition_ = std::move(text); }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  // A touch going down or up, queued for the frame (the touches' phases show only the last).
  void AddTouchEvent(int touchId, bool down, Vec2 position);

 private:
  struct ButtonState {
    bool held = false, down = false, up = false;
  };
  std::unordered_map<std::string, ButtonState> buttons_;
  std::unordered_map<std::string, float> axes_;
  ButtonState mouse_[3];
  Vec2 mousePosition_;
  Vec2 mouseDelta_;
  Vec2 scrollDelta_;
  std::vector<Touch> touches_;
  std::vector<KeyEvent> keyEvents_;
  std::vector<PointerButtonEvent> pointerEvents_;
  Text composition_;
};

// A touch screen's fingers as the input's touches, for backends: each finger (by whatever id
// the platform gives it) takes the smallest touch id held by no finger and by no touch that
// ended this frame; its phases follow its moves; presses and releases are queued for the frame.
// At most kMostFingers at once; others are ignored.
class FingerTouches {
 public:
  static constexpr int kMostFingers = 10;
  enum class Change { Down, Move, Up };
  explicit FingerTouches(Input& input) : input_(input) {}
  void Handle(int64_t finger, Change change, Vec2 position);

 private:
  Input& input_;
  std::map<int64_t, int> fingers_;  // platform finger -> touch id
};

}  // namespace engine
