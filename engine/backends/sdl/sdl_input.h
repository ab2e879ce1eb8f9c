#pragma once
// SDL events to the engine's logical input: mouse and touches to pointers (pixels, origin
// bottom-left), keys to key events, typed text to characters (and an input method's composing
// text to the composition), Return/Space to "Submit",
// Escape to "Cancel" and the back key, arrows, the d-pad and the left stick to "Horizontal"
// and "Vertical", controller A/B to "Submit"/"Cancel".
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/math.h"
#include "engine/platform/input.h"

namespace engine::sdl {

class SdlInputMapper {
 public:
  explicit SdlInputMapper(Input& input) : input_(input) {}
  ~SdlInputMapper();
  SdlInputMapper(const SdlInputMapper&) = delete;
  SdlInputMapper& operator=(const SdlInputMapper&) = delete;

  // Window size in points and drawing size in pixels (they differ on high-density screens).
  void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
  // The game's part of the drawable (pixels, origin top-left; the full height): pointers are
  // given relative to it.
  void SetViewport(const RectF& viewport) { viewX_ = viewport.x; }
  void Handle(const SDL_Event& event);
  // Moves the input method's candidate window beside the area the game types into, when it moved.
  void PlaceTextInput();
  // A screen rectangle (pixels, origin bottom-left) in window points (origin top-left).
  SDL_Rect ToWindowRect(const RectF& screen) const;

 private:
  Vec2 ToScreen(float windowX, float windowY) const;
  void SetKeyAxis(SDL_Keycode key, bool down);
  void UpdateAxes();
  void HandleFinger(const SDL_TouchFingerEvent& e);

  Input& input_;
  int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
  float viewX_ = 0;
  // Each source of the two axes, combined (clamped) into the logical axis.
  struct AxisSources {
    float keys = 0, pad = 0, stick = 0;
  } horizontal_, vertical_;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  bool padLeft_ = false, padRight_ = false, padUp_ = false, padDown_ = false;
  FingerTouches fingers_{input_};
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::optional<RectF> placedTextArea_;
};

// The engine key for an SDL key (Key::None for keys the games do not read).
Key KeyOf(SDL_Keycode key);

}  // namespace engine::sdl
