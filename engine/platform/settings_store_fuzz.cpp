// libFuzzer entry point for the settings store's file: any bytes must load (or be set aside)
// without a crash, and a store that loaded must save and load back the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("settings-fuzz-" + std::to_string(::getpid()));
  engine::Log::SetEcho(false);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::path file = dir / "settings.txt";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::SettingsStore store(file);
  store.SetInt("fuzz", 1);
  engine::SettingsStore again(file);
  if (again.GetInt("fuzz") != 1) std::abort();
  return 0;
}
