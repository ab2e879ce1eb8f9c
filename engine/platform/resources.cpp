/*
 * Reads files below root_. Resolve turns a relative path into a full one or refuses it, and the
 * other methods go through it before touching the disk. LoadText builds on LoadBytes, so refusals
 * and failed opens are logged there; Exists and List fail silently.
 */
#include "engine/platform/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

Resources::Resources(fs::path contentRoot) : root_(std::move(contentRoot)) {}

std::optional<fs::path> Resources::Resolve(const std::string& rel) const {
  fs::path p(rel);
  // Joining with / would discard root_ if p were absolute or named another drive.
  if (rel.empty() || p.is_absolute() || p.has_root_name()) return std::nullopt;
  // Compares whole components: a/../b is refused though it stays inside, while a..b passes.
  for (const auto& part : p)
    if (part == "..") return std::nullopt;
  return root_ / p;
}

std::optional<std::string> Resources::LoadBytes(const std::string& rel) const {
  auto path = Resolve(rel);
  if (!path) {
    Log::Error("[Resources] Refused resource path outside the content folder: " + rel);
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in) {
    Log::Error("[Resources] Missing resource: " + rel);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<Text> Resources::LoadText(const std::string& rel) const {
  auto bytes = LoadBytes(rel);
  if (!bytes) return std::nullopt;
  std::string_view v(*bytes);
  // The casts matter where char is signed: 0xEF would read as -17 and never match.
  if (v.size() >= 3 && static_cast<unsigned char>(v[0]) == 0xEF && static_cast<unsigned char>(v[1]) == 0xBB &&
      static_cast<unsigned char>(v[2]) == 0xBF)
    v.remove_prefix(3);
  return ToUtf16(v);
}

bool Resources::Exists(const std::string& rel) const {
  auto path = Resolve(rel);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

std::vector<std::string> Resources::List(const std::string& relFolder) const {
  std::vector<std::string> out;
  // Resolve refuses an empty path, so the root itself is asked for as ".".
  auto path = Resolve(relFolder.empty() ? "." : relFolder);
  std::error_code ec;
  if (!path || !fs::is_directory(*path, ec)) return out;
  for (auto& e : fs::directory_iterator(*path, ec))
    if (e.is_regular_file()) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
