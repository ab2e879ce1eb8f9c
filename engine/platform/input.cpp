/*
 * Collects raw events into state that games read frame by frame. BeginFrame has to run before a
 * frame's events are fed, because it wipes the flags, motion and queues of the last one; held
 * buttons, axes and the mouse position carry over. FingerTouches sits on top: it edits a copy of
 * the touch list, hands it back, and queues each press and release separately.
 */
#include "engine/platform/input.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

void FingerTouches::Handle(int64_t finger, Change change, Vec2 position) {
  std::vector<Touch> touches = input_.touches();
  auto slot = fingers_.find(finger);
  if (change == Change::Down) {
    // A repeated press is ignored, and so is a finger beyond the limit. Such a finger never enters
    // fingers_, so its later moves and release are dropped as well.
    if (slot != fingers_.end() || static_cast<int>(fingers_.size()) >= kMostFingers) return;
    // The smallest id not held by a finger, nor by a touch that ended this frame.
    int id = 0;
    // Say two fingers hold ids 0 and 1 and the first lifts: its ended touch stays listed until
    // BeginFrame, so a new finger in the same frame gets 2, and one in the next frame gets 0.
    auto taken = [&](int candidate) {
      return std::any_of(fingers_.begin(), fingers_.end(), [candidate](auto& f) { return f.second == candidate; }) ||
             std::any_of(touches.begin(), touches.end(), [candidate](const Touch& t) { return t.id == candidate; });
    };
    while (taken(id)) ++id;
    fingers_[finger] = id;
    touches.push_back({id, position, Touch::Phase::Began});
    input_.AddTouchEvent(id, true, position);
  } else {
    if (slot == fingers_.end()) return;
    // Copied because erasing the slot below invalidates it while the id is still needed.
    const int id = slot->second;
    for (Touch& t : touches) {
      if (t.id != id) continue;
      t.position = position;
      if (change == Change::Up)
        t.phase = Touch::Phase::Ended;
      else if (t.phase != Touch::Phase::Began)
        t.phase = Touch::Phase::Moved;
    }
    if (change == Change::Up) {
      fingers_.erase(slot);
      input_.AddTouchEvent(id, false, position);
    }
  }
  input_.SetTouches(std::move(touches));
}

const char* ButtonForKey(Key key) {
  switch (key) {
    case Key::Return:
    case Key::Space: return "Submit";
    case Key::Escape: return "Cancel";
    default: return nullptr;
  }
}

bool Input::GetButton(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.held;
}
bool Input::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.down;
}
bool Input::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.up;
}

float Input::GetAxis(std::string_view name) const {
  // The mouse names are answered before axes_ is searched, so a value set under them with SetAxis
  // is not seen.
  if (name == "Mouse X") return mouseDelta_.x;
  if (name == "Mouse Y") return mouseDelta_.y;
  auto it = axes_.find(std::string(name));
  return it == axes_.end() ? 0.f : it->second;
}

bool Input::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b].held; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_[b].down; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouse_[b].up; }

bool Input::BackPressed() const {
  for (const KeyEvent& k : keyEvents_)
    if (k.down && k.key == Key::Escape) return true;
  return false;
}

void Input::BeginFrame() {
  for (auto& [name, st] : buttons_) st.down = st.up = false;
  for (auto& m : mouse_) m.down = m.up = false;
  mouseDelta_ = {};
  scrollDelta_ = {};
  keyEvents_.clear();
  pointerEvents_.clear();
  // Ended touches are gone in the next frame; the others become stationary until moved.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
  // Has to follow the erase: resetting the phases first would hide the ended touches and keep them
  // in the list.
  for (auto& t : touches_) t.phase = Touch::Phase::Stationary;
}

void Input::SetButton(std::string_view name, bool down) {
  ButtonState& st = buttons_[std::string(name)];
  // The flags come from comparing with held, so repeating a press raises nothing new. A press and
  // release within one frame leaves both down and up set, with held false.
  if (down && !st.held) st.down = true;
  if (!down && st.held) st.up = true;
  st.held = down;
}

void Input::SetAxis(std::string_view name, float value) { axes_[std::string(name)] = value < -1 ? -1 : value > 1 ? 1 : value; }

void Input::SetMouseButton(int b, bool down) {
  if (b < 0 || b >= 3) return;
  ButtonState& st = mouse_[b];
  if (down && !st.held) st.down = true;
  if (!down && st.held) st.up = true;
  // Compared before held is updated, so only a real change of the first button is queued.
  if (b == 0 && down != st.held) pointerEvents_.push_back({-1, down, mousePosition_});
  st.held = down;
}

void Input::AddTouchEvent(int touchId, bool down, Vec2 position) {
  // Negative ids become 0 because -1 marks the mouse in these events.
  pointerEvents_.push_back({touchId < 0 ? 0 : touchId, down, position});
}

void Input::SetMousePosition(Vec2 screen) {
  // Adds up the moves of a frame: from x 10 to 14 and then 11 gives 4 - 3 = 1. The old position is
  // needed here, so it is replaced afterwards.
  mouseDelta_ = mouseDelta_ + (screen - mousePosition_);
  mousePosition_ = screen;
}

void Input::AddMouseDelta(Vec2 delta) { mouseDelta_ = mouseDelta_ + delta; }

void Input::AddKeyEvent(KeyEvent e) { keyEvents_.push_back(e); }

}  // namespace engine
