/*
 * The first music object outlives scene loads, while a later copy destroys itself during creation,
 * before its start could make it persistent.
 */
#include "games/menus/global_music.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace Menus {

void GlobalMusic::OnCreated() {
  const auto tagged = runtime().FindAllWithTag(musicTag);
  if (tagged.size() < 2) return;
  for (engine::SceneObject* o : tagged) {
    auto* holder = o->GetComponent<GlobalMusic>();
    if (holder && holder->instanceTime <= 0) {
      runtime().Destroy(object());
      return;
    }
  }
}

// A copy already rejected in OnCreated must not be moved out of its scene here.
void GlobalMusic::OnStart() {
  if (!object().IsDestroying()) runtime().KeepAcrossLoads(object());
}

void DontDestroy::OnCreated() {
  if (runtime().FindAllWithTag("Music").size() > 1) runtime().Destroy(object());
  runtime().KeepAcrossLoads(object());
}

}  // namespace Menus
