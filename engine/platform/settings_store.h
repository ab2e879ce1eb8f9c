#pragma once
// The key-value settings store (floats and integers), persisted in one file in the data
// folder and written atomically, so a crash mid-write leaves the previous file intact.
#include <filesystem>
#include <functional>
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
  // A file that exists but cannot be read (or is larger than a save may be) is never replaced:
  // the store keeps its values in memory only and `cannotSaveReason` says why.
  void Load();
  const std::filesystem::path& file() const { return file_; }
  const std::string& cannotSaveReason() const { return cannotSaveReason_; }
  // Stops writing the file (another program holds the data folder).
  void StopSaving(std::string why) { cannotSaveReason_ = std::move(why); }
  // Writes that did not reach the disk this run (of those written at once).
  int failedSaves() const { return failedSaves_; }
  // Hands each save to `write` (a run's save writer, which tells of failures itself) instead of
  // writing it at once; empty: at once again.
  void WriteThrough(std::function<void(const std::filesystem::path&, std::string)> write) {
    writeThrough_ = std::move(write);
  }

 private:
  std::filesystem::path file_;
  std::map<std::string, std::variant<int, float>> values_;
  bool dirty_ = false;
  std::string cannotSaveReason_;
  int failedSaves_ = 0;
  std::function<void(const std::filesystem::path&, std::string)> writeThrough_;

 public:
  ~SettingsStore();
};

}  // namespace engine
