/*
 * Renders the active scene's tree and the tree kept across loads as text, and resolves
 * slash-separated paths against both. The dump walks depth first from each root's children, so the
 * roots themselves get no line. Lookup tries the scene first, and the missing-path message repeats
 * that lookup on shortened paths to show where a path went wrong.
 */
#include "engine/testing/tree_dump.h"

#include <sstream>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace engine::testing {
namespace {

void Walk(const engine::SceneObject& o, int depth, std::ostringstream& out) {
  engine::RectF r = o.rect().ScreenRect();
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name() << (o.activeSelf() ? "" : " [off]")
      << (o.tag().empty() ? "" : " #" + o.tag()) << " (" << static_cast<int>(r.x) << "," << static_cast<int>(r.y) << " "
      << static_cast<int>(r.width) << "x" << static_cast<int>(r.height) << ")";
  if (auto* l = o.GetComponent<engine::Label>()) out << " \"" << l->TextUtf8() << "\"";
  out << "\n";
  for (auto& ch : o.children()) Walk(*ch, depth + 1, out);
}

std::string ChildNames(const engine::SceneObject& o) {
  constexpr size_t kMax = 12;
  std::string names;
  size_t i = 0;
  for (auto& ch : o.children()) {
    // Compares the number of names already added, so twelve children are listed in full and a
    // thirteenth becomes the ellipsis.
    if (i++ == kMax) {
      names += ", …";
      break;
    }
    names += (names.empty() ? "" : ", ") + ch->name();
  }
  return names.empty() ? "no children" : names;
}

}  // namespace

std::string DumpSceneTree(const engine::Runtime& runtime) {
  std::ostringstream out;
  out << "scene " << runtime.activeSceneName() << "\n";
  for (auto& ch : runtime.sceneRoot().children()) Walk(*ch, 1, out);
  if (!runtime.persistentRoot().children().empty()) {
    out << "kept across loads\n";
    for (auto& ch : runtime.persistentRoot().children()) Walk(*ch, 1, out);
  }
  return out.str();
}

engine::SceneObject* FindByPath(const engine::Runtime& runtime, std::string_view path) {
  // A path such as "/A" shortens to an empty prefix, which must count as not found.
  if (path.empty()) return nullptr;
  if (auto* o = runtime.sceneRoot().FindPath(path)) return o;
  return runtime.persistentRoot().FindPath(path);
}

std::string DescribeMissingPath(const engine::Runtime& runtime, std::string_view path) {
  // Try ever shorter prefixes ("A/B/C", "A/B", "A") until one names an object.
  std::string_view prefix = path;
  while (true) {
    size_t slash = prefix.rfind('/');
    // With no slash left, even the first part names nothing, so the message falls back to the
    // children of the roots.
    if (slash == std::string_view::npos) break;
    prefix = prefix.substr(0, slash);
    if (auto* o = FindByPath(runtime, prefix)) return "'" + std::string(prefix) + "' holds: " + ChildNames(*o);
  }
  std::string out = "the scene root holds: " + ChildNames(runtime.sceneRoot());
  if (!runtime.persistentRoot().children().empty())
    out += "; kept across loads: " + ChildNames(runtime.persistentRoot());
  return out;
}

}  // namespace engine::testing
