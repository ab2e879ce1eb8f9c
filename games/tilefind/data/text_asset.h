#pragma once
// A text file handed over by the scene: its asset name (used in log lines) and its whole text.
#include <string>

#include "engine/core/text.h"

namespace Tavolin::Tilefind {

struct TextAsset {
  std::string name;
  engine::Text text;
};

}  // namespace Tavolin::Tilefind
