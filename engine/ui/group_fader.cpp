/*
 * Each query walks from the object itself up through its parents and combines the enabled faders
 * it meets; with none, the answer is 1 or true.
 */
#include "engine/ui/group_fader.h"

#include "engine/core/scene_object.h"

namespace engine {

float GroupFader::AlphaOf(const SceneObject& object) {
  float a = 1;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (auto* f = o->GetComponent<GroupFader>(); f && f->enabled()) {
      a *= f->alpha;
      // Checked after this fader's own alpha went in: 0.5 under an ignored 0.5 gives 0.5, not
      // 0.25.
      if (f->ignoreParentGroups) break;
    }
  }
  return a;
}

bool GroupFader::InteractableOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (auto* f = o->GetComponent<GroupFader>(); f && f->enabled()) {
      if (!f->interactable) return false;
      if (f->ignoreParentGroups) break;
    }
  }
  return true;
}

bool GroupFader::BlocksInputOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (auto* f = o->GetComponent<GroupFader>(); f && f->enabled()) {
      if (!f->blocksInput) return false;
      if (f->ignoreParentGroups) break;
    }
  }
  return true;
}

}  // namespace engine
