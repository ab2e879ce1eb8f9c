#pragma once
// Whole-file writes that never leave a half-written file: write a temporary file beside the
// target, flush it to disk, then rename it over the target.
#include <filesystem>
#include <string_view>

namespace engine {

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);
// Keeps an unreadable file aside as "<name>.damaged-<n>" so nothing is lost; returns the new path.
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& path);

}  // namespace engine
