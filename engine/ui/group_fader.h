#pragma once
// Fades, disables and input-blocks a whole subtree. Alpha and interactable multiply down the tree.
#include "engine/core/component.h"

namespace engine {

class SceneObject;

class GroupFader : public ComponentOf<GroupFader> {
 public:
  static constexpr const char* kTypeName = "GroupFader";
  float alpha = 1;
  bool interactable = true;
  bool blocksInput = true;  // false lets pointer presses through to what lies beneath
  bool ignoreParentGroups = false;

  // Effective alpha, interactable and input blocking of an object from all faders above it.
  static float AlphaOf(const SceneObject& object);
  static bool InteractableOf(const SceneObject& object);
  static bool BlocksInputOf(const SceneObject& object);
};

}  // namespace engine
