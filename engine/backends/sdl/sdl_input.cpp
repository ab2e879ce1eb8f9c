/*
 * Turns SDL events into the engine's input state: pointer, fingers, keys, logical buttons, two
 * axes, scrolling and composing text. Handle sorts the events; most go straight to input_, while
 * arrow keys, the directional pad and the left stick first update fields that UpdateAxes combines.
 * Window positions count down from the top in window units, screen positions count up from the
 * bottom in pixels and are shifted by viewX_, so SetSizes has to be current before positions are
 * converted. PlaceTextInput goes the other way, from the screen to the window.
 */
#include "engine/backends/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text.h"

namespace engine::sdl {
namespace {
constexpr float kStickDeadZone = 0.25f;
}  // namespace

// Several SDL keys may share one Key. None makes Handle add no key event; typed characters arrive
// through SDL_TEXTINPUT instead.
Key KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: return Key::None;
  }
}

SdlInputMapper::~SdlInputMapper() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// At least 1 each, because ToScreen divides by the window size and ToWindowRect by the pixel size.
void SdlInputMapper::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
  windowW_ = std::max(1, windowW);
  windowH_ = std::max(1, windowH);
  pixelW_ = std::max(1, pixelW);
  pixelH_ = std::max(1, pixelH);
}

// The reverse of ToScreen for a rectangle: its top edge is yMax, since screen y grows upward. In a
// 960-high window of 1920 pixels, a rectangle at y 200 and 100 high starts at (1920 - 300) * 0.5 =
// 810 and is 50 high.
SDL_Rect SdlInputMapper::ToWindowRect(const RectF& screen) const {
  const float sx = static_cast<float>(windowW_) / static_cast<float>(pixelW_);
  const float sy = static_cast<float>(windowH_) / static_cast<float>(pixelH_);
  return {static_cast<int>((screen.x + viewX_) * sx), static_cast<int>((static_cast<float>(pixelH_) - screen.yMax()) * sy),
          std::max(1, static_cast<int>(screen.width * sx)), std::max(1, static_cast<int>(screen.height * sy))};
}

void SdlInputMapper::PlaceTextInput() {
  const std::optional<RectF>& area = input_.textInputArea;
  if (area == placedTextArea_) return;
  // An empty area is remembered as well, so the same area coming back later is placed again.
  placedTextArea_ = area;
  if (!area) return;
  SDL_Rect r = ToWindowRect(*area);
  SDL_SetTextInputRect(&r);
}

Vec2 SdlInputMapper::ToScreen(float wx, float wy) const {
  float x = wx * static_cast<float>(pixelW_) / static_cast<float>(windowW_);
  float y = wy * static_cast<float>(pixelH_) / static_cast<float>(windowH_);
  return {x - viewX_, static_cast<float>(pixelH_) - y};
}

// The sources are kept apart so that letting go of one leaves the others in force. They are added
// and clamped: right arrow plus pad right gives 1, right arrow plus pad left gives 0.
void SdlInputMapper::UpdateAxes() {
  auto combine = [](const AxisSources& s) { return std::clamp(s.keys + s.pad + s.stick, -1.f, 1.f); };
  horizontal_.keys = (right_ ? 1.f : 0.f) - (left_ ? 1.f : 0.f);
  vertical_.keys = (up_ ? 1.f : 0.f) - (down_ ? 1.f : 0.f);
  horizontal_.pad = (padRight_ ? 1.f : 0.f) - (padLeft_ ? 1.f : 0.f);
  vertical_.pad = (padUp_ ? 1.f : 0.f) - (padDown_ ? 1.f : 0.f);
  input_.SetAxis("Horizontal", combine(horizontal_));
  input_.SetAxis("Vertical", combine(vertical_));
}

void SdlInputMapper::SetKeyAxis(SDL_Keycode key, bool down) {
  switch (key) {
    case SDLK_LEFT: left_ = down; break;
    case SDLK_RIGHT: right_ = down; break;
    case SDLK_UP: up_ = down; break;
    case SDLK_DOWN: down_ = down; break;
    default: return;
  }
  UpdateAxes();
}

void SdlInputMapper::HandleFinger(const SDL_TouchFingerEvent& e) {
  // SDL gives finger positions as fractions of the window, so only the pixel size matters: e.y
  // 0.25 at 1920 pixels becomes y 1440.
  const Vec2 position{e.x * static_cast<float>(pixelW_) - viewX_, (1 - e.y) * static_cast<float>(pixelH_)};
  const FingerTouches::Change change = e.type == SDL_FINGERDOWN ? FingerTouches::Change::Down
                                       : e.type == SDL_FINGERUP ? FingerTouches::Change::Up
                                                                : FingerTouches::Change::Move;
  fingers_.Handle(e.fingerId, change, position);
}

void SdlInputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as fingers
      input_.SetMousePosition(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE                                        ? 2
                                                                                                 : -1;
      // The position goes first, so the press or release is recorded where it happened; buttons
      // mapped to -1 only move the pointer.
      input_.SetMousePosition(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      if (button >= 0) input_.SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      // Precise values carry a touchpad's fractional steps; natural scrolling is turned back.
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      input_.AddScroll({sign * e.wheel.preciseX, sign * e.wheel.preciseY});
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(e.tfinger); return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode sym = e.key.keysym.sym;
      // Added before the repeat check, so a held key such as Backspace keeps producing key events.
      if (Key k = KeyOf(sym); k != Key::None) input_.AddKeyEvent({down, k, 0});
      if (e.key.repeat) return;  // logical buttons and axes follow the first press only
      if (const char* button = ButtonForKey(KeyOf(sym))) input_.SetButton(button, down);
      SetKeyAxis(sym, down);
      return;
    }
    case SDL_TEXTINPUT:
      input_.SetComposition({});
      // One event per UTF-16 unit, so a character outside the basic plane arrives as two.
      for (char16_t c : ToUtf16(e.text.text)) input_.AddKeyEvent({true, Key::Character, c});
      return;
    case SDL_TEXTEDITING:  // the input method's composing text, not entered yet
      input_.SetComposition(ToUtf16(e.edit.text));
      return;
    case SDL_TEXTEDITING_EXT:
      input_.SetComposition(e.editExt.text ? ToUtf16(e.editExt.text) : Text());
      // SDL hands over this text's memory with the event, so it is freed here, after the
      // conversion.
      SDL_free(e.editExt.text);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        // When a device is added, `which` is a device index; when it is removed, it is the
        // instance id. The map is therefore keyed by instance id.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // SDL counts opens of the same controller, so closing here gives back only the extra one.
        if (controllers_.count(id))
          SDL_GameControllerClose(c);
        else
          controllers_[id] = c;
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: input_.SetButton("Submit", down); break;
        case SDL_CONTROLLER_BUTTON_B: input_.SetButton("Cancel", down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: padLeft_ = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: padRight_ = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: padUp_ = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: padDown_ = down; break;
        default: return;
      }
      UpdateAxes();
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      float v = static_cast<float>(e.caxis.value) / 32767.f;
      // Small offsets of a resting stick count as zero, and values past the zone are not rescaled:
      // 8191 gives 0, while 8192 passes as about 0.25. The lowest value, -32768, falls just below
      // -1 and is clamped in UpdateAxes.
      if (std::fabs(v) < kStickDeadZone) v = 0;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        horizontal_.stick = v;
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        vertical_.stick = -v;  // SDL's stick y grows downward
      else
        return;
      UpdateAxes();
      return;
    }
    default: return;
  }
}

}  // namespace engine::sdl
