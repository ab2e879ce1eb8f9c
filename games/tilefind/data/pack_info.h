#pragma once
// One pack of levels, as the scene sets it up; the game manager numbers its levels.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/text.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/data/text_asset.h"

namespace Tavolin::Tilefind {

struct PackInfo {
  engine::Text displayName;
  std::vector<std::shared_ptr<const TextAsset>> levelFiles;
  int32_t FromLevelNumber = 0;
  int32_t ToLevelNumber = 0;
  std::vector<std::shared_ptr<LevelData>> LevelDatas;

  int32_t NumLevelsInPack() const { return ToLevelNumber - FromLevelNumber + 1; }
};

}  // namespace Tavolin::Tilefind
