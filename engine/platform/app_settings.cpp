/*
 * Reads `key = value` text into a map of strings and converts a value each time it is asked for.
 * Load passes the .txt files of a folder one by one to Parse, which adds to the same map, so a
 * later file can replace keys of an earlier one. The typed getters share one pattern: a missing
 * key gives the fallback silently, and a value that can't be read gives it with a warning.
 */
#include "engine/platform/app_settings.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/resources.h"

namespace engine {

namespace {
// Returns a view into the same text, so it copies nothing and is valid only as long as that text.
// The casts are needed because isspace is undefined for negative char values, which UTF-8 bytes
// can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

AppSettings AppSettings::Load(const Resources& resources, const std::string& folder) {
  AppSettings settings;
  auto files = resources.List(folder);
  if (files.empty()) Log::Warning("[AppSettings] No settings files in '" + folder + "'; using built-in defaults");
  for (const auto& name : files) {
    // The length test comes first because size() - 4 would wrap around for a shorter name and make
    // compare throw. The ending is case-sensitive, so "A.TXT" is skipped.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
    std::string path = folder + "/" + name;
    if (auto bytes = resources.LoadBytes(path)) {
      std::string_view text(*bytes);
      // A byte-order mark is not white space to Trim, so it would become part of the first key.
      if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
      // text points into bytes, which is enough because Parse copies the keys and values it keeps.
      settings.Parse(text, path);
    }
  }
  return settings;
}

void AppSettings::Parse(std::string_view text, std::string_view origin) {
  int lineNumber = 0;
  while (!text.empty()) {
    // Without a final newline end is npos. substr then takes the rest as the last line, and the
    // next statement empties text to end the loop.
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so the number in a warning matches the
    // file.
    ++lineNumber;
    // Also removes the '\r' left by Windows line ends.
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
    if (key.empty()) {
      Log::Warning("[AppSettings] " + std::string(origin) + ":" + std::to_string(lineNumber) +
                   ": expected 'key = value', line skipped");
      continue;
    }
    std::string k(key);
    // The map outlives one call, so this also catches a key from an earlier file. The warning
    // names the later place.
    if (values_.count(k))
      Log::Warning("[AppSettings] " + std::string(origin) + ":" + std::to_string(lineNumber) + ": '" + k +
                   "' given again; the later value is used");
    // An empty value is stored as such. A '#' after the value is part of it: "a = 1 # x" gives "1
    // # x".
    values_[k] = std::string(Trim(line.substr(eq + 1)));
  }
}

std::string AppSettings::GetString(const std::string& key, std::string_view fallback) const {
  auto it = values_.find(key);
  // A key that is present with an empty value returns that empty text, not the fallback.
  return it == values_.end() ? std::string(fallback) : it->second;
}

double AppSettings::GetDouble(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  double v = 0;
  if (ParseFloat(it->second, v)) return v;
  Log::Warning("[AppSettings] '" + key + "' is not a number: '" + it->second + "'");
  return fallback;
}

int AppSettings::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  int32_t v = 0;
  if (ParseInt32(std::string_view(it->second), v)) return v;
  Log::Warning("[AppSettings] '" + key + "' is not a whole number: '" + it->second + "'");
  return fallback;
}

bool AppSettings::GetBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Only the comparison uses lower case, and the warning shows the value as it was written. An
  // empty value matches neither list, so it is logged and gives the fallback.
  std::string v = Lower(it->second);
  if (v == "true" || v == "yes" || v == "on" || v == "1") return true;
  if (v == "false" || v == "no" || v == "off" || v == "0") return false;
  Log::Warning("[AppSettings] '" + key + "' is not true or false: '" + it->second + "'");
  return fallback;
}

}  // namespace engine
