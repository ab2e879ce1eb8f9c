#pragma once
#include <cstdint>
#include <string>

namespace Tavolin::Tilefind {

// One kind of hint ("letter", "tile", "shuffle"): the stock of a new player and its price.
struct HintInfo {
  std::string id;
  int32_t startAmount = 0;
  int32_t cost = 0;
};

}  // namespace Tavolin::Tilefind
