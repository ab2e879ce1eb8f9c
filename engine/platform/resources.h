#pragma once
// Text resources read from the content folder by relative path ("crossword/section_1/level_00.txt").
// Paths that leave the content folder (absolute, "..") are refused.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/text.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path contentRoot);
  // UTF-8 file decoded to 16-bit units (a leading byte-order mark is dropped); none when missing.
  std::optional<Text> LoadText(const std::string& relativePath) const;
  std::optional<std::string> LoadBytes(const std::string& relativePath) const;
  bool Exists(const std::string& relativePath) const;
  // Files directly inside a folder of the content, sorted by name.
  std::vector<std::string> List(const std::string& relativeFolder) const;
  const std::filesystem::path& root() const { return root_; }
  // Resolves a relative path inside the content folder; none when it would leave it.
  std::optional<std::filesystem::path> Resolve(const std::string& relativePath) const;

 private:
  std::filesystem::path root_;
};

}  // namespace engine
