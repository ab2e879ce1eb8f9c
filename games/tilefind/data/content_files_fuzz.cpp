// libFuzzer entry point for the word-grid settings, pack list and glossary: any text must be read
// without a crash, problems reported as lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "games/tilefind/data/content_files.h"
#include "games/tilefind/data/game_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  (void)Tavolin::Tilefind::ParseGameSettings(text, "fuzz", problems);
  (void)Tavolin::Tilefind::ParsePackList(text, "fuzz", problems);
  (void)Tavolin::Tilefind::ParseGlossary(text, "fuzz", problems);
  return 0;
}
