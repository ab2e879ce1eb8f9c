#pragma once
// Text views of the live scene tree (--dump-tree, the script's `dump`, failure notes, tests)
// and the path lookup a player-side driver uses.
#include <string>
#include <string_view>

namespace engine {
class Runtime;
class SceneObject;
}

namespace engine::testing {

// One line per object, indented by depth: name, "[off]" when switched off, "#tag", the screen
// rectangle in pixels and a label's text in quotes.
std::string DumpSceneTree(const engine::Runtime& runtime);

// The object at `path` from the scene root, else from the objects kept across loads.
engine::SceneObject* FindByPath(const engine::Runtime& runtime, std::string_view path);

// For a path that names nothing: the deepest part of it that exists and the children found
// there ("'Canvas' holds: Title, Counter, TapButton").
std::string DescribeMissingPath(const engine::Runtime& runtime, std::string_view path);

}  // namespace engine::testing
