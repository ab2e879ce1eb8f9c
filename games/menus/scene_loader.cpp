/*
 * Handles a press in two steps: Press resets the time scale, plays the click and schedules an
 * Execute method by name, and that method does the load once loadDelay has passed. The target is
 * read only in the second step, so a name changed during the delay still counts.
 */
#include "games/menus/scene_loader.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/system_services.h"

namespace Menus {

SceneLoader::SceneLoader() {
  // CallLater finds a method by its name, so these strings must match the ones passed to Press.
  RegisterMethod("ExecuteLoadURL", &SceneLoader::ExecuteLoadURL);
  RegisterMethod("ExecuteLoadLevel", &SceneLoader::ExecuteLoadLevel);
  RegisterMethod("ExecuteRestartLevel", &SceneLoader::ExecuteRestartLevel);
}

void SceneLoader::OnStart() {
  // An empty tag would match every untagged object, so it means "no source".
  if (soundSource || soundSourceTag.empty()) return;
  if (engine::SceneObject* found = runtime().FindWithTag(soundSourceTag)) soundSource = found;
}

void SceneLoader::LoadURL() { Press("ExecuteLoadURL"); }
void SceneLoader::LoadLevel() { Press("ExecuteLoadLevel"); }
void SceneLoader::RestartLevel() { Press("ExecuteRestartLevel"); }

void SceneLoader::Press(const char* executeName) {
  runtime().SetTimeScale(1);
  PlayLoadSound();
  CallLater(executeName, loadDelay);
}

void SceneLoader::PlayLoadSound() {
  // Without a source or a clip only the click is dropped; the load is still scheduled.
  if (!soundSource || !soundLoad) return;
  if (auto* source = soundSource->GetComponent<engine::SoundSource>()) source->PlayOneShot(soundLoad);
}

void SceneLoader::ExecuteLoadURL() {
  if (urlName.empty()) {
    engine::Log::Warning("[" + std::string(TypeName()) + "] No web address set on '" + object().name() +
                         "'; nothing to open");
    return;
  }
  if (!runtime().system().OpenUrl(urlName))
    engine::Log::Warning("[" + std::string(TypeName()) + "] Could not open " + urlName);
}

void SceneLoader::ExecuteLoadLevel() {
  if (levelName.empty()) {
    engine::Log::Warning("[" + std::string(TypeName()) + "] No scene name set on '" + object().name() +
                         "'; staying here");
    return;
  }
  runtime().LoadScene(levelName);  // an unknown name is logged by the runtime
}

// Restarts whichever scene is active when the delay ends, not the one active at the press.
void SceneLoader::ExecuteRestartLevel() { runtime().LoadScene(runtime().activeSceneName()); }

}  // namespace Menus
