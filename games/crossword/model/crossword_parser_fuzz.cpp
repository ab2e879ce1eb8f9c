// libFuzzer entry point for puzzle files: any text must parse or fail with a line number,
// never crash, and a parsed grid has the size it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "games/crossword/model/crossword_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Text text = engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  auto result = CrosswordGame::ParseCrosswordText(text, u"fuzz", 0);
  if (!result.ok()) return 0;
  const auto& c = *result.crossword;
  if (static_cast<int32_t>(c.cells.size()) != c.size) std::abort();
  for (auto& row : c.cells)
    if (static_cast<int32_t>(row.size()) != c.size) std::abort();
  return 0;
}
