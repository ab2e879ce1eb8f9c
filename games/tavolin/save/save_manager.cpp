/*
 * Gathers one JSON section from each registered owner and writes them together as a single file,
 * which it reads lazily on the first load or save. LoadSave answers from the parsed copy in
 * memory, so the file is not parsed again for each owner. Save rebuilds the whole root from the
 * registered entries, using the remembered or stored section where an owner is gone. Teardown
 * saves twice: the listener collects from living owners, and OnDestroyed then relies on what that
 * pass remembered.
 */
#include "games/tavolin/save/save_manager.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/save_writer.h"
#include "engine/platform/save_status.h"
#include "engine/platform/system_services.h"

namespace Tavolin {
namespace fs = std::filesystem;
using engine::Log;
using engine::json::Value;

void SaveManager::Register(ISaveable& owner) {
  Entry e;
  e.owner = &owner;
  // The life token lets Alive notice a destroyed owner without touching its pointer. An owner that
  // is not an engine::Object has no token and counts as alive throughout, so it must outlive this
  // service.
  if (auto* object = dynamic_cast<engine::Object*>(&owner)) e.life = object->lifeToken();
  e.saveId = owner.SaveId();
  saveables_.push_back(std::move(e));
}

std::vector<ISaveable*> SaveManager::Saveables() const {
  std::vector<ISaveable*> out;
  for (const Entry& e : saveables_)
    if (e.Alive()) out.push_back(e.owner);
  return out;
}

std::optional<Value> SaveManager::LoadSave(const ISaveable& owner) { return LoadSave(owner.SaveId()); }

std::optional<Value> SaveManager::LoadSave(const std::string& sectionName) {
  if (!ReadFileOnce()) return std::nullopt;
  const Value* section = loadedSave_.Find(sectionName);
  if (!section) return std::nullopt;
  return *section;
}

bool SaveManager::ReadFileOnce() {
  if (!loaded_) {
    const fs::path path = SaveFilePath();
    engine::SaveFileRead file = engine::ReadSaveFile(path);
    // loaded_ stays false here, so a file that appears later is still picked up by the next call.
    if (file.status == engine::SaveFileRead::Status::Missing) return false;
    if (file.blocked()) {
      saveBlocked_ = true;
      // Marked as loaded although nothing was read, so the failure is reported once and not for
      // every owner that asks.
      loaded_ = true;
      runtime().State<engine::SaveStatus>().CannotSave("[SaveManager] Cannot read the save file " + path.string() +
                                                       " (" + file.reason +
                                                       "); progress is not saved this run and the file is left as it is");
      return false;
    }
    std::optional<Value> parsed = engine::json::Parse(file.text);
    if (parsed && parsed->IsObject()) {
      loadedSave_ = std::move(*parsed);
    } else {
      // Keep the damaged file aside, then answer none for every section (owners start from
      // their defaults); the next save writes a sound file in its place.
      fs::path aside = engine::KeepDamagedCopy(path);
      Log::Error("[SaveManager] The save file " + path.string() +
                 " cannot be read; every service starts from its defaults" +
                 (aside.empty() ? std::string() : " (a copy was kept as " + aside.string() + ")"));
      loadedSave_ = Value::Object();
    }
    loaded_ = true;
  }
  return true;
}

std::string SaveManager::ToSaveText(const Value& root) { return engine::json::Write(root); }

void SaveManager::Save() {
  // A file nobody has looked at yet is looked at before it is replaced: one that cannot be read
  // must not be written over, and sections of owners gone since are taken from it.
  ReadFileOnce();
  Value root = Value::Object();
  for (Entry& e : saveables_) {
    if (e.Alive()) {
      // The id is asked for again at each save and kept in the entry, because once the owner is
      // gone it can no longer be asked.
      e.saveId = e.owner->SaveId();
      Value section = e.owner->Save();
      lastSections_[e.saveId] = section;
      root.Set(e.saveId, std::move(section));
    } else if (auto last = lastSections_.find(e.saveId); last != lastSections_.end()) {
      root.Set(e.saveId, last->second);
    } else if (const Value* read = loadedSave_.Find(e.saveId)) {
      // Reached when the owner went before any save had collected from it: its section is carried
      // over from the file as it was read.
      root.Set(e.saveId, *read);
    }
  }
  const std::string path = SaveFilePath();
  // Owners have already been asked by this point, so lastSections_ is up to date even when nothing
  // gets written.
  if (runtime().State<engine::SaveStatus>().savingStopped()) return;
  if (saveBlocked_) {
    Log::Warning("[SaveManager] Not saving: the save file " + path + " could not be read");
    return;
  }
  engine::WriteSaveFile(runtime(), path, ToSaveText(root), "[SaveManager] Could not write the save file " + path);
}

std::string SaveManager::SaveFilePath() const { return (runtime().system().DataFolder() / "save.json").string(); }

void SaveManager::OnStart() { Log::Info("Save file path: " + SaveFilePath()); }

void SaveManager::OnPauseChanged(bool paused) {
  if (paused) Save();
}

void SaveManager::OnSingletonCreated() {
  engine::Ref<SaveManager> self(this);
  teardownListener_ = runtime().AddTeardownListener([self] {
    if (SaveManager* m = self.get()) m->Save();
  });
}

void SaveManager::OnDestroyed() {
  if (teardownListener_) runtime().RemoveTeardownListener(teardownListener_);
  teardownListener_ = 0;
  // When the whole scene goes, owners may already be destroyed here; their entries then resolve to
  // lastSections_, filled by the teardown listener's save, so the same sections are written again.
  Save();
}

}  // namespace Tavolin
