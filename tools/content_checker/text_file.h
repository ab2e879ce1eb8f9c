#pragma once
// Whole-file reading for the checks.
#include <filesystem>
#include <optional>
#include <string>

namespace ContentChecker {

// The file's bytes, or none when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace ContentChecker
