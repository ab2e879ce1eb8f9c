#pragma once
// The key-value settings store (floats and integers), persisted in one file in the data
// folder and written atomically, so a crash mid-write leaves the previous file intact.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  // `file` empty: kept in memory only.
  explicit SettingsStore(std::filesystem::path file = {});

  float GetFloat(const std::string& key, float fallback = 0) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  bool HasKey(const std::string& key) const;
  void SetFloat(const std::string& key, float value);
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file now. Changes are also written when the store is destroyed.
  bool Save();
  // Reads the file again (start-up). A damaged file is logged, kept aside and replaced by defaults.
  void Load();
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  std::map<std::string, std::variant<int, float>> values_;
  bool dirty_ = false;

 public:
  ~SettingsStore();
};

}  // namespace engine
