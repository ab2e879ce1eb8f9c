/*
 * Reads a whole file in binary mode, so line endings arrive unchanged; a failed open gives no
 * value.
 */
#include "tools/content_checker/text_file.h"

#include <fstream>
#include <sstream>

namespace ContentChecker {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace ContentChecker
