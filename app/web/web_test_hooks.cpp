// What the page offers its browser test (window.idiomArcade in the page): the scene, objects'
// places on the page, label texts and the tree, read from the running program, so the test can
// find what to tap the way a player sees it. Nothing here changes the game.
#include <emscripten.h>

#include <string>

#include "engine/backends/web/web_backend.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "engine/testing/tree_dump.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace {
engine::Runtime* gRuntime = nullptr;
std::string gAnswer;
uint64_t gFrames = 0;
}  // namespace

namespace arcade::web {
void AttachTestHooks(engine::Runtime& runtime) { gRuntime = &runtime; }
void CountFrame() { ++gFrames; }
}  // namespace arcade::web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* idiomweb_test_scene() {
  gAnswer = gRuntime ? gRuntime->activeSceneName() : "";
  return gAnswer.c_str();
}

// Writes x, y, width, height (CSS pixels from the page's top-left) into out; 0 when no object.
EMSCRIPTEN_KEEPALIVE int idiomweb_test_rect(const char* path, double* out) {
  if (!gRuntime) return 0;
  engine::SceneObject* o = engine::testing::FindByPath(*gRuntime, path);
  if (!o) return 0;
  const engine::RectF r = o->rect().ScreenRect();
  const engine::web::PageRect p = engine::web::ToPage(*gRuntime, r.x, r.y, r.width, r.height);
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.width;
  out[3] = p.height;
  return 1;
}

// The text of the label at the path (or of the first label under it); null when none.
EMSCRIPTEN_KEEPALIVE const char* idiomweb_test_text(const char* path) {
  if (!gRuntime) return nullptr;
  engine::SceneObject* o = engine::testing::FindByPath(*gRuntime, path);
  if (!o) return nullptr;
  const engine::Label* label = o->GetComponent<engine::Label>();
  if (!label) label = o->GetComponentInChildren<engine::Label>();
  if (!label) return nullptr;
  gAnswer = engine::ToUtf8(label->text);
  return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE int idiomweb_test_active(const char* path) {
  if (!gRuntime) return 0;
  engine::SceneObject* o = engine::testing::FindByPath(*gRuntime, path);
  return o && o->ActiveInHierarchy() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* idiomweb_test_dump() {
  gAnswer = gRuntime ? engine::testing::DumpSceneTree(*gRuntime) : "";
  return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE double idiomweb_test_frames() { return static_cast<double>(gFrames); }

}  // extern "C"
