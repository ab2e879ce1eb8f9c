// The page's frames: the runtime stepped once per display refresh, the draw list drawn with
// WebGL when it changed, and the page's input events fed to the runtime's input as they come.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/web/web_backend.h"
#include "engine/backends/web/web_js.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/platform/input.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/draw_list_diff.h"
#include "engine/ui/picture.h"

namespace engine::web {
namespace {

static_assert(sizeof(DrawVertex) == 8 * sizeof(float), "the page reads vertices as eight floats");
static_assert(sizeof(int) == 4, "the page reads indices as 32-bit words");

constexpr double kMaxFrameSeconds = 0.1;  // a page in the background is not a time jump
// Frame may start skipping steps after this many draws in a row without a change. It is above the
// 30 stepped frames after which the content packages are fetched, so a first screen that never
// changes still gets that far before idling.
constexpr int kStillFramesBeforeIdle = 60;
constexpr double kMostIdleSeconds = 0.5;

// State shared by the frame loop, the draw hook and the page's event handlers. The handlers write
// input and set `inputCame`; the next Frame steps the runtime because of it.
struct Page {
  Runtime* runtime = nullptr;
  std::function<void()> afterFrame;
  std::unique_ptr<DrawListBuilder> builder;
  DrawList list;
  DrawListSnapshot shown;
  bool redraw = true;     // the canvas lost what it showed (resized, context restored)
  double lastMs = 0;
  double sinceStep = 0;   // seconds since the runtime last stepped
  int stillFrames = 0;
  bool inputCame = true;
  bool firstShown = false;
  float screen[7] = {};
  // Pictures handed to the page: the version it has and its id there.
  struct Shown {
    // The map's key is a bare address, which a new picture can take over once the old one is gone.
    // The weak pointer tells the two apart without keeping the picture alive.
    std::weak_ptr<Picture> alive;
    uint64_t version = 0;
    int id = 0;
  };
  std::unordered_map<const Picture*, Shown> pictures;
  int nextPicture = 1;
  // Touches by the browser's identifiers, as the runtime's small ids.
  std::unique_ptr<FingerTouches> fingers;
  bool left = false, right = false, up = false, down = false;
  std::optional<RectF> placedTextArea;
};

Page* gPage = nullptr;

Input& In() { return gPage->runtime->input(); }

void UpdateScreen(Page& page) {
  float s[7];
  idiomweb_screen(s);
  // Compares the raw values, so an unchanged canvas costs no redraw. The stored values start at
  // zero, so the first real reading counts as a change.
  if (std::equal(s, s + 7, page.screen)) return;
  std::copy(s, s + 7, page.screen);
  ScreenInfo& screen = page.runtime->screen();
  screen.width = std::max(1, static_cast<int>(s[0]));
  screen.height = std::max(1, static_cast<int>(s[1]));
  screen.safeArea = {s[2], s[3], s[4], s[5]};
  screen.dpi = s[6];
  page.redraw = true;
  page.inputCame = true;
}

int PictureId(Page& page, const std::shared_ptr<Picture>& picture) {
  Page::Shown& shown = page.pictures[picture.get()];
  // Covers both a new entry and one left by a gone picture at the same address. A new entry has id
  // 0 and nothing to release; the other gives up its old id before taking a fresh one.
  if (shown.alive.expired() || shown.alive.lock() != picture) {
    if (shown.id) idiomweb_release_picture(shown.id);
    shown = {picture, 0, page.nextPicture++};
  }
  // Pixels go to the page only when the version differs from the one last handed over, so a
  // picture drawn in many commands or frames is uploaded once per version.
  if (shown.version != picture->version()) {
    idiomweb_picture(shown.id, picture->width(), picture->height(), picture->pixels().data(),
                     picture->sampling() == Picture::Sampling::Nearest ? 1 : 0);
    shown.version = picture->version();
  }
  return shown.id;
}

void ReleaseGonePictures(Page& page) {
  for (auto it = page.pictures.begin(); it != page.pictures.end();) {
    if (it->second.alive.expired()) {
      idiomweb_release_picture(it->second.id);
      it = page.pictures.erase(it);
    } else {
      ++it;
    }
  }
}

void Draw(Page& page) {
  page.builder->Build(*page.runtime, page.list);
  // The list is built on each call, but WebGL is left alone while it matches the one on the
  // canvas. `redraw` overrides the match, since an equal list says nothing about a canvas that
  // lost its contents.
  if (!page.redraw && !page.shown.empty() && page.shown.Matches(page.list)) {
    ++page.stillFrames;
    return;
  }
  page.stillFrames = 0;
  const DrawList& list = page.list;
  // On failure `redraw` and `shown` stay as they were, so the next call does not mistake this list
  // for one that is on the canvas.
  if (!idiomweb_begin_frame(list.vertices.empty() ? nullptr : &list.vertices[0].position.x,
                            static_cast<int>(list.vertices.size()), list.indices.data(),
                            static_cast<int>(list.indices.size())))
    return;  // no context now: drawn again once it is back
  bool clipOn = false;
  RectF clip;
  idiomweb_clip(0, 0, 0, 0, 0);
  for (const DrawCommand& cmd : list.commands) {
    if (cmd.indexCount <= 0) continue;
    // The page keeps its clip between draws, so it is told only of changes: two neighbouring
    // commands with the same rectangle cause one call. The rectangle is not compared while
    // clipping is off.
    if (cmd.clipped != clipOn || (cmd.clipped && !(cmd.clip == clip))) {
      clipOn = cmd.clipped;
      clip = cmd.clip;
      idiomweb_clip(clipOn ? 1 : 0, clip.x, clip.y, clip.width, clip.height);
    }
    if (cmd.kind == DrawCommand::Kind::TextLine) {
      if (cmd.text.empty()) continue;
      idiomweb_draw_text(cmd.text.data(), static_cast<int>(cmd.text.size()), std::max(1, cmd.fontPixels), cmd.bold ? 1 : 0,
                         cmd.firstIndex, cmd.indexCount);
    } else {
      // Id 0 stands for no picture; real ids start at 1.
      idiomweb_draw(cmd.picture ? PictureId(page, cmd.picture) : 0, cmd.firstIndex, cmd.indexCount);
    }
  }
  idiomweb_end_frame();
  ReleaseGonePictures(page);
  page.shown.Take(list);
  page.redraw = false;
  if (!page.firstShown) {
    page.firstShown = true;
    Log::Info("[Web] First frame shown");
  }
}

// The browser's text field follows the game's text area, so the system keyboard and the input
// method's candidates come up where the player types.
void PlaceTextInput(Page& page) {
  const std::optional<RectF>& area = In().textInputArea;
  if (area == page.placedTextArea) return;
  page.placedTextArea = area;
  if (area)
    idiomweb_text_input(1, area->x, area->y, area->width, area->height);
  else
    idiomweb_text_input(0, 0, 0, 0, 0);
}

void Frame(void*) {
  Page& page = *gPage;
  const double now = emscripten_get_now();
  const double dt = page.lastMs > 0 ? (now - page.lastMs) / 1000.0 : 1.0 / 60.0;
  page.lastMs = now;
  // Skipped refreshes add up here, so the step after a wait receives the whole wait: 15 skipped at
  // 60 per second and the one that steps give about 0.27 s.
  page.sinceStep += dt;
  UpdateScreen(page);
  // A still screen steps only when something is due or the player did something.
  if (page.stillFrames >= kStillFramesBeforeIdle && !page.inputCame && !page.redraw &&
      page.sinceStep < page.runtime->SecondsUntilDue(kMostIdleSeconds))
    return;
  // The limit is 0.1 + 0.5 = 0.6 s, so a full idle wait passes uncut, while a page hidden for 10 s
  // advances by 0.6 s.
  page.runtime->Step(static_cast<float>(std::min(page.sinceStep, kMaxFrameSeconds + kMostIdleSeconds)));
  page.sinceStep = 0;
  page.inputCame = false;
  PlaceTextInput(page);
  // Comes after the step because the page's events write into the input between frames; called
  // before the step, it would fall between those events and the step that reads them.
  In().BeginFrame();
  ContentPackagesAfterFrame();
  if (page.afterFrame) page.afterFrame();
}

Key KeyOf(int code) {
  switch (code) {
    case 1: return Key::Escape;
    case 2: return Key::Return;
    case 3: return Key::Backspace;
    case 4: return Key::Tab;
    case 5: return Key::Space;
    case 6: return Key::Left;
    case 7: return Key::Right;
    case 8: return Key::Up;
    case 9: return Key::Down;
    case 10: return Key::Delete;
    case 11: return Key::Home;
    case 12: return Key::End;
    default: return Key::None;
  }
}

// Built from the held state of all four keys, so opposite keys cancel: left and right together
// give 0, and letting go of left then gives 1.
void UpdateAxes(Page& page) {
  In().SetAxis("Horizontal", (page.right ? 1.f : 0.f) - (page.left ? 1.f : 0.f));
  In().SetAxis("Vertical", (page.up ? 1.f : 0.f) - (page.down ? 1.f : 0.f));
}

}  // namespace

void RunPage(Runtime& runtime, std::function<void()> afterFrame) {
  if (!idiomweb_init()) Log::Error("[Web] The page cannot draw (no WebGL); the game runs without a picture");
  gPage = new Page;  // lives as long as the page
  gPage->runtime = &runtime;
  gPage->fingers = std::make_unique<FingerTouches>(runtime.input());
  gPage->afterFrame = std::move(afterFrame);
  gPage->builder = std::make_unique<DrawListBuilder>(runtime.textMeasurer());
  // Gives the runtime the real canvas size before its first step.
  UpdateScreen(*gPage);
  runtime.SetDrawHook([] { Draw(*gPage); });
  runtime.SetWakeHook([] {
    if (gPage) gPage->inputCame = true;
  });
  // A rate of 0 ties Frame to the browser's display refresh, and the last 0 makes this call return
  // instead of unwinding the caller.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

PageRect ToPage(const Runtime& runtime, float x, float y, float width, float height) {
  double r[4];
  idiomweb_canvas_rect(r);
  const double pw = std::max(1, runtime.screen().width), ph = std::max(1, runtime.screen().height);
  const double kx = r[2] / pw, ky = r[3] / ph;
  // Scales by canvas size over screen size and flips y, as the page counts from the top. With a
  // screen of 800x600 on a 400x300 canvas at (10, 20), the rectangle (100, 50, 200, 100) has its
  // top at 20 + (600 - 50 - 100) * 0.5 = 245 and its left at 10 + 100 * 0.5 = 60.
  return {r[0] + x * kx, r[1] + (ph - y - height) * ky, width * kx, height * ky};
}

}  // namespace engine::web

using engine::Key;
using engine::Vec2;
using engine::web::gPage;

extern "C" {

EMSCRIPTEN_KEEPALIVE void idiomweb_on_touch(int kind, long identifier, float x, float y) {
  if (!gPage) return;
  gPage->inputCame = true;
  using Change = engine::FingerTouches::Change;
  gPage->fingers->Handle(identifier, kind == 0 ? Change::Down : kind == 2 ? Change::Up : Change::Move, {x, y});
}

EMSCRIPTEN_KEEPALIVE void idiomweb_on_mouse(int button, int down, float x, float y) {
  if (!gPage) return;
  gPage->inputCame = true;
  engine::Input& input = engine::web::In();
  input.SetMousePosition({x, y});
  // A negative button reports movement alone. The position is set first, so a press is recorded
  // with the pointer already in place.
  if (button >= 0) input.SetMouseButton(button, down != 0);
}

EMSCRIPTEN_KEEPALIVE void idiomweb_on_scroll(float x, float y) {
  if (!gPage) return;
  gPage->inputCame = true;
  engine::web::In().AddScroll({x, y});
}

EMSCRIPTEN_KEEPALIVE void idiomweb_on_key(int code, int down, int repeat) {
  if (!gPage) return;
  gPage->inputCame = true;
  const Key key = engine::web::KeyOf(code);
  if (key == Key::None) return;
  engine::Input& input = engine::web::In();
  // Repeats are passed on here, so a held key keeps producing key events.
  input.AddKeyEvent({down != 0, key, 0});
  if (repeat) return;  // logical buttons and axes follow the first press only
  if (const char* button = engine::ButtonForKey(key)) input.SetButton(button, down != 0);
  engine::web::Page& page = *gPage;
  switch (key) {
    case Key::Left: page.left = down != 0; break;
    case Key::Right: page.right = down != 0; break;
    case Key::Up: page.up = down != 0; break;
    case Key::Down: page.down = down != 0; break;
    default: return;
  }
  engine::web::UpdateAxes(page);
}

EMSCRIPTEN_KEEPALIVE void idiomweb_on_character(int unit) {
  if (!gPage) return;
  gPage->inputCame = true;
  engine::Input& input = engine::web::In();
  // A typed character ends the composition, so the unfinished text is cleared before the character
  // is added.
  input.SetComposition({});
  input.AddKeyEvent({true, Key::Character, static_cast<char16_t>(unit)});
}

EMSCRIPTEN_KEEPALIVE void idiomweb_on_composition(const char* utf8) {
  if (!gPage) return;
  gPage->inputCame = true;
  engine::web::In().SetComposition(engine::ToUtf16(utf8 ? utf8 : ""));
}

EMSCRIPTEN_KEEPALIVE void idiomweb_on_focus(int visible) {
  if (!gPage) return;
  gPage->inputCame = true;
  gPage->runtime->SetApplicationPaused(visible == 0);
}

EMSCRIPTEN_KEEPALIVE void idiomweb_on_context_restored() {
  if (!gPage) return;
  // The ids belonged to the lost context, so they are dropped without a release. The next Draw
  // finds no entries and uploads each picture it uses again under a new id.
  gPage->pictures.clear();
  gPage->redraw = true;
  gPage->inputCame = true;
}

}  // extern "C"
