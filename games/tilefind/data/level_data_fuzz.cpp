// libFuzzer entry point for word-grid level files: any text must load without a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/log.h"
#include "games/tilefind/data/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  auto asset = std::make_shared<Tavolin::Tilefind::TextAsset>();
  asset->name = "fuzz";
  asset->text = engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  Tavolin::Tilefind::LevelData level(asset, 1);
  (void)level.Words();
  (void)level.Hint();
  (void)level.MaxWordLength();
  (void)level.NumLettersInLevel();
  return 0;
}
