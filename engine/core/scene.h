#pragma once
// Scenes: named builders that fill a fresh scene root. Loading a scene replaces the current
// one at the end of the frame; objects marked persistent survive.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Runtime;

// Fills `root` (the new scene's root object) with the scene's objects.
using SceneBuilder = std::function<void(Runtime& runtime, SceneObject& root)>;

class SceneRegistry {
 public:
  void Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
  const SceneBuilder* Find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (auto& [k, v] : builders_) n.push_back(k);
    return n;
  }

 private:
  std::map<std::string, SceneBuilder> builders_;
};

}  // namespace engine
