#pragma once
// The scene loader behind the menus' buttons: a press plays a click, then after a short delay
// (in scaled time) loads a scene, reloads the current one or opens a web address. Each press
// first sets the time scale back to 1, so a press on a paused game still reaches its load.
//
// The scramble and matching games each have their own loader type with this one behaviour:
//   class JumblaLoadLevel : public engine::ComponentOf<JumblaLoadLevel, Menus::SceneLoader> {...};
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"

namespace Menus {

class SceneLoader : public engine::Component {
 public:
  SceneLoader();

  float loadDelay = 1;                         // seconds between the press and the load
  std::string urlName;                         // address opened by LoadURL
  std::string levelName;                       // scene loaded by LoadLevel
  std::shared_ptr<engine::SoundClip> soundLoad;  // played at the press, may be absent
  std::string soundSourceTag = "Sound";        // object whose sound source plays the click
  engine::Ref<engine::SceneObject> soundSource;  // set by the scene or found at start-up

  void LoadURL();
  void LoadLevel();
  void RestartLevel();
  void ExecuteLoadURL();
  void ExecuteLoadLevel();
  void ExecuteRestartLevel();

  void OnStart() override;
  void RemapRefs(const engine::RefMap& m) override { m.Remap(soundSource); }

 private:
  void Press(const char* executeName);
  void PlayLoadSound();
};

}  // namespace Menus
