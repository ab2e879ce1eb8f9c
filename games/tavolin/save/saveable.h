#pragma once
// A service with state to keep in the word-grid save file: it names its section and hands over
// the section's content whenever the file is written.
#include <string>

#include "engine/json/json.h"

namespace Tavolin {

class ISaveable {
 public:
  virtual ~ISaveable() = default;
  // The section's name in the file; unique among the registered owners.
  virtual std::string SaveId() const = 0;
  // The section's content: a string-keyed object.
  virtual engine::json::Value Save() = 0;
};

}  // namespace Tavolin
