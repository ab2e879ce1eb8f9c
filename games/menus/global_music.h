#pragma once
// Music holders: keep the background music object (tagged "Music") alive across scene loads,
// with one copy only. A scene that is loaded again brings its own music object; that newcomer
// removes itself when an older one is already playing, so the music never plays twice.
#include <string>

#include "engine/core/component.h"

namespace Menus {

// Shared by JumblaGlobalMusic and PairoGlobalMusic. Any holder of this kind on another tagged
// object counts, so a scramble-game holder and a matching-game holder never both stay.
class GlobalMusic : public engine::Component {
 public:
  std::string musicTag = "Music";
  float instanceTime = 0;  // set by the scene; an older holder with a positive time does not count

  void OnCreated() override;
  void OnStart() override;
};

// The menus' holder: removes itself when more than one object carries the tag "Music".
class DontDestroy : public engine::ComponentOf<DontDestroy> {
 public:
  static constexpr const char* kTypeName = "DontDestroy";
  void OnCreated() override;
};

}  // namespace Menus

namespace Jumbla {
class JumblaGlobalMusic : public engine::ComponentOf<JumblaGlobalMusic, Menus::GlobalMusic> {
 public:
  static constexpr const char* kTypeName = "JumblaGlobalMusic";
};
}  // namespace Jumbla

namespace Pairo {
class PairoGlobalMusic : public engine::ComponentOf<PairoGlobalMusic, Menus::GlobalMusic> {
 public:
  static constexpr const char* kTypeName = "PairoGlobalMusic";
};
}  // namespace Pairo
