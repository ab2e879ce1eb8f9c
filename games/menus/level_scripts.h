#pragma once
// The five stage menus, one per series: the scramble series of idioms (CY), allegorical sayings
// (XHY) and proverbs (YY) with nine keyed stages and a threshold of 1000, and the matching
// game's near-synonym (Same) and opposite (Diff) text-text series with four and 1400.
#include "games/menus/stage_menu.h"

namespace Menus {

class LevelScriptCY : public engine::ComponentOf<LevelScriptCY, StageMenu> {
 public:
  static constexpr const char* kTypeName = "LevelScriptCY";
  LevelScriptCY() : ComponentOf("Tebo_GameCY", 9, 1000) {}
};

class LevelScriptXHY : public engine::ComponentOf<LevelScriptXHY, StageMenu> {
 public:
  static constexpr const char* kTypeName = "LevelScriptXHY";
  LevelScriptXHY() : ComponentOf("Tebo_GameXHY", 9, 1000) {}
};

class LevelScriptYY : public engine::ComponentOf<LevelScriptYY, StageMenu> {
 public:
  static constexpr const char* kTypeName = "LevelScriptYY";
  LevelScriptYY() : ComponentOf("Tebo_GameYY", 9, 1000) {}
};

class LevelScriptSame : public engine::ComponentOf<LevelScriptSame, StageMenu> {
 public:
  static constexpr const char* kTypeName = "LevelScriptSame";
  LevelScriptSame() : ComponentOf("Tebo_GameTextText", 4, 1400) {}
};

class LevelScriptDiff : public engine::ComponentOf<LevelScriptDiff, StageMenu> {
 public:
  static constexpr const char* kTypeName = "LevelScriptDiff";
  LevelScriptDiff() : ComponentOf("Tebo_GameTextTextD", 4, 1400) {}
};

}  // namespace Menus
