/*
 * Turns a player's actions into input state and then runs frames, so the app sees them as it would
 * real input. The free functions only set input and leave the frame to the caller; the Driver
 * methods add the frames. Actions on a path first resolve it to a screen centre, and a path with
 * no object stops them before any input is sent. The driver remembers the pointer's place and
 * whether it is held, which is what links a press, its drags and the release.
 */
#include "engine/testing/driver.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/tree_dump.h"
#include "engine/ui/label.h"

namespace engine::testing {

HeadlessOptions detail::DataDirHolder::WithDataDir(HeadlessOptions options) {
  // Only an empty folder setting gets a temporary one; a folder the caller names is used as given.
  if (options.dataDir.empty()) {
    temp.emplace();
    options.dataDir = temp->path();
  }
  return options;
}

void PointerAt(Input& input, Vec2 screen, bool down) {
  input.SetMousePosition(screen);
  input.SetMouseButton(0, down);
}

void QuickTapAt(Input& input, Vec2 screen) {
  input.SetMousePosition(screen);
  input.SetMouseButton(0, true);
  input.SetMouseButton(0, false);
}

const char* PressKey(Input& input, engine::Key key, char16_t character) {
  input.AddKeyEvent({true, key, character});
  input.AddKeyEvent({false, key, 0});
  const char* button = ButtonForKey(key);
  if (button) input.SetButton(button, true);
  return button;
}

void TypeText(Input& input, const std::string& utf8) {
  // Works in UTF-16 units, so a character beyond U+FFFF arrives as two down and up pairs, one for
  // each surrogate.
  for (char16_t c : ToUtf16(utf8)) {
    input.AddKeyEvent({true, engine::Key::Character, c});
    input.AddKeyEvent({false, engine::Key::Character, 0});
  }
}

// Tests meet the same ads answers on every run (a test that wants others installs its own
// settings or sets another seed).
Driver::Driver(HeadlessOptions options) : HeadlessApp(WithDataDir(std::move(options))) { runtime().SetSideSeed(1); }

SceneObject* Driver::Find(const std::string& path) const { return FindByPath(runtime(), path); }

Vec2 Driver::ScreenCenterOf(const std::string& path) const {
  SceneObject* o = Find(path);
  return o ? o->rect().ScreenRect().center() : Vec2{};
}

// On failure `centre` is left untouched, so Press and Release can pass `pointer_` itself without
// losing the last position.
bool Driver::CenterOrReport(const std::string& path, Vec2& centre) {
  SceneObject* o = Find(path);
  if (!o) {
    std::string message = "No object at path '" + path + "' (" + DescribeMissingPath(runtime(), path) + ")";
    Log::Error("[Headless] " + message);
    if (missingPath_) missingPath_(message);
    return false;
  }
  centre = o->rect().ScreenRect().center();
  return true;
}

bool Driver::TapAt(Vec2 screen) {
  pointer_ = screen;
  PointerAt(input(), screen, true);
  // This frame lets the app see the button held before it is let go; QuickTapAt leaves it out on
  // purpose.
  Frame();
  input().SetMouseButton(0, false);
  Frame();
  pointerDown_ = false;
  return true;
}

bool Driver::QuickTapAt(Vec2 screen) {
  pointer_ = screen;
  // Qualified because the member of the same name hides the free function.
  testing::QuickTapAt(input(), screen);
  Frame();
  pointerDown_ = false;
  return true;
}

bool Driver::QuickTap(const std::string& path) {
  Vec2 centre;
  return CenterOrReport(path, centre) && QuickTapAt(centre);
}

bool Driver::Tap(const std::string& path) {
  Vec2 centre;
  return CenterOrReport(path, centre) && TapAt(centre);
}

bool Driver::Press(const std::string& path) {
  if (!CenterOrReport(path, pointer_)) return false;
  PointerAt(input(), pointer_, true);
  pointerDown_ = true;
  Frame();
  return true;
}

bool Driver::DragBy(Vec2 delta, int frames) {
  if (frames < 1) frames = 1;
  Vec2 start = pointer_;
  for (int i = 1; i <= frames; ++i) {
    // Each position is taken from the start, so rounding does not add up: a delta of 10 over 5
    // frames visits 2, 4, 6, 8 and 10. Without a Press before it, this moves the pointer with the
    // button up.
    pointer_ = start + delta * (static_cast<float>(i) / frames);
    PointerAt(input(), pointer_, pointerDown_);
    Frame();
  }
  return true;
}

bool Driver::DragTo(const std::string& path) {
  Vec2 centre;
  return CenterOrReport(path, centre) && DragBy(centre - pointer_, 5);
}

bool Driver::Release(const std::string& path) {
  // An empty path releases where the pointer is. Otherwise the pointer jumps to the object and
  // lets go within the same frame.
  if (!path.empty()) {
    if (!CenterOrReport(path, pointer_)) return false;
    input().SetMousePosition(pointer_);
  }
  input().SetMouseButton(0, false);
  pointerDown_ = false;
  Frame();
  return true;
}

void Driver::Key(engine::Key key, char16_t character) {
  const char* button = PressKey(input(), key, character);
  Frame();
  // The button is let go after the frame and no further one is run, so the app meets the release
  // in the caller's next frame.
  if (button) input().SetButton(button, false);
}

void Driver::Type(const std::string& utf8) {
  TypeText(input(), utf8);
  Frame();
}

void Driver::Button(const std::string& name) {
  input().SetButton(name, true);
  Frame();
  input().SetButton(name, false);
  Frame();
}

std::optional<std::string> Driver::LabelText(const std::string& path) const {
  SceneObject* o = Find(path);
  // A missing object and an object without a label both give nullopt; an empty label gives an
  // empty string.
  if (!o) return std::nullopt;
  auto* l = o->GetComponent<Label>();
  if (!l) return std::nullopt;
  return l->TextUtf8();
}

std::optional<bool> Driver::ActiveInHierarchy(const std::string& path) const {
  SceneObject* o = Find(path);
  if (!o) return std::nullopt;
  return o->ActiveInHierarchy();
}

std::string Driver::DumpTree() const { return DumpSceneTree(runtime()); }

}  // namespace engine::testing
