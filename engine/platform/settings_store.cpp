/*
 * Keeps integers and floats by key in memory and mirrors them to a text file. Load runs at
 * construction and fills values_; set and delete calls then rewrite the whole file through Save.
 * Save hands the text to writeThrough_ when one is set, else writes it itself. While
 * cannotSaveReason_ is not empty, changes stay in memory and the file is left untouched.
 */
#include "engine/platform/settings_store.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/atomic_file.h"

namespace engine {
namespace fs = std::filesystem;

// File format: a first line "idiom-settings 1", then one entry per line:
// "i<TAB>key<TAB>integer" or "f<TAB>key<TAB>float" (invariant decimal text).

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) { Load(); }

SettingsStore::~SettingsStore() {
  if (dirty_) Save();
}

// Tab and newline separate fields and entries, so a key holding one could not be read back: a
// single tab in it would give four fields where Load wants three. Reading the bytes as unsigned
// lets UTF-8 keys pass.
static bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (unsigned char c : key)
    if (c < 0x20) return false;
  return true;
}

void SettingsStore::Load() {
  values_.clear();
  dirty_ = false;
  if (file_.empty()) return;
  SaveFileRead read_file = ReadSaveFile(file_);
  if (read_file.status == SaveFileRead::Status::Missing) return;
  if (read_file.blocked()) {
    cannotSaveReason_ = "[Settings] Cannot read the settings file " + file_.string() + " (" + read_file.reason +
                        "); settings are kept for this run only and the file is left as it is";
    Log::Error(cannotSaveReason_);
    return;
  }
  const std::string& all = read_file.text;
  auto lines = Split(std::string_view(all), '\n');
  bool ok = !lines.empty() && lines[0] == "idiom-settings 1";
  // Entries gather here first and reach values_ only if the whole file parses, so one malformed
  // line leaves the defaults rather than half the settings.
  std::map<std::string, std::variant<int, float>> read;
  for (size_t i = 1; ok && i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    auto f = Split(std::string_view(lines[i]), '\t');
    if (f.size() != 3 || !ValidKey(f[1])) {
      ok = false;
      break;
    }
    if (f[0] == "i") {
      int32_t v;
      if (!ParseInt32(std::string_view(f[2]), v)) ok = false;
      else read[f[1]] = static_cast<int>(v);
    } else if (f[0] == "f") {
      // Parsed as double so that a number too big for float, such as 1e39, can be seen and skipped
      // with a warning; the other entries still load.
      double v;
      if (!ParseFloat(std::string_view(f[2]), v)) ok = false;
      else if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        Log::Warning("[Settings] Ignoring " + f[1] + ": " + f[2] + " is not a usable number");
      else read[f[1]] = static_cast<float>(v);
    } else {
      ok = false;
    }
  }
  if (!ok) {
    fs::path aside = KeepDamagedCopy(file_);
    Log::Error("[Settings] The settings file " + file_.string() + " is damaged; starting from defaults" +
               (aside.empty() ? std::string() : " (kept a copy as " + aside.string() + ")"));
    return;
  }
  values_ = std::move(read);
}

bool SettingsStore::Save() {
  dirty_ = false;
  if (file_.empty()) return true;
  if (!cannotSaveReason_.empty()) return false;
  std::string out = "idiom-settings 1\n";
  for (auto& [k, v] : values_) {
    if (std::holds_alternative<int>(v)) out += "i\t" + k + "\t" + std::to_string(std::get<int>(v)) + "\n";
    else out += "f\t" + k + "\t" + FormatFloat(std::get<float>(v)) + "\n";
  }
  if (writeThrough_) {
    // True then means handed over, not written: a later failure is not counted in failedSaves_.
    writeThrough_(file_, std::move(out));
    return true;
  }
  if (WriteFileAtomically(file_, out)) return true;
  ++failedSaves_;
  Log::Error("[Settings] Could not save the settings to " + file_.string());
  return false;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  // No conversion between types: after SetInt on a key, GetFloat returns the fallback though
  // HasKey is true.
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return fallback;
  return std::get<float>(it->second);
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
  return std::get<int>(it->second);
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::SetFloat(const std::string& key, float value) {
  if (!ValidKey(key)) {
    Log::Error("[Settings] Refused a key with control characters");
    return;
  }
  values_[key] = value;
  dirty_ = true;
  Save();
}

void SettingsStore::SetInt(const std::string& key, int value) {
  if (!ValidKey(key)) {
    Log::Error("[Settings] Refused a key with control characters");
    return;
  }
  values_[key] = value;
  dirty_ = true;
  Save();
}

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

// When saving is possible, this leaves a file holding just the header line, which Load accepts as
// an empty store.
void SettingsStore::DeleteAll() {
  values_.clear();
  Save();
}

}  // namespace engine
