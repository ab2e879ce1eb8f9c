// libFuzzer entry point for the JSON reader: any bytes must parse or fail cleanly, and whatever
// parses must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/json/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<engine::json::Value> v = engine::json::TryParse(text);
  if (!v) return 0;
  std::string written = engine::json::Write(*v);
  std::optional<engine::json::Value> again = engine::json::TryParse(written);
  if (!again || engine::json::Write(*again) != written) std::abort();
  return 0;
}
