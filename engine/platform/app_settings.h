#pragma once
// The application's own settings shipped with the content (content/settings/*.txt): ad unit
// identifiers, store page addresses, the ads layer's behaviour. One `key = value` per line;
// blank lines and lines starting with '#' are ignored. Values are kept as text and read as
// the type the caller asks for.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Resources;

class AppSettings {
 public:
  AppSettings() = default;

  // Reads every .txt file directly inside `folder` of the content, in name order. A missing
  // folder gives empty settings (callers use their fallbacks) and a warning.
  static AppSettings Load(const Resources& resources, const std::string& folder = "settings");

  // Adds the lines of one file; `origin` names it in log lines. Malformed lines are logged
  // and skipped; a key given again replaces the earlier value with a warning.
  void Parse(std::string_view text, std::string_view origin);

  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  std::string GetString(const std::string& key, std::string_view fallback = {}) const;
  // A value that does not read as the asked type is logged and the fallback returned.
  double GetDouble(const std::string& key, double fallback) const;
  float GetFloat(const std::string& key, float fallback) const { return static_cast<float>(GetDouble(key, fallback)); }
  int GetInt(const std::string& key, int fallback) const;
  // true/false, yes/no, on/off, 1/0 (any case).
  bool GetBool(const std::string& key, bool fallback) const;

  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace engine
