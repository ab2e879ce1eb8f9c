#pragma once
// Keeps the word-grid game's persistent state in one file, "save.json" in the data folder: one
// object whose members are the registered owners' sections, in registration order. Owners
// register at creation, read their section once with LoadSave (none means: start from defaults),
// and hand over their state whenever the file is written (when the application is paused and
// when the service is destroyed).
//
// The file is replaced atomically. A file that cannot be parsed is kept aside as a copy and every
// owner starts from its defaults. A file that cannot be read at all (no permission, an I/O error,
// larger than a save may be) is left as it is: owners start from their defaults and nothing is
// written to it this run. An owner destroyed before the service keeps the section it
// last handed over (or the one read from the file), so its stored progress is not dropped. When
// the scene unloads or the program ends, every owner's current section is collected before any
// owner is destroyed, whatever the order in which they were made.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/singleton_component.h"
#include "engine/json/json.h"
#include "games/tavolin/save/saveable.h"

namespace Tavolin {

class SaveManager : public engine::ComponentOf<SaveManager, engine::SingletonComponent<SaveManager>> {
 public:
  static constexpr const char* kTypeName = "SaveManager";

  SaveManager() = default;
  // A copy starts with no owners and nothing read.
  SaveManager(const SaveManager& other) : ComponentOf(other) {}

  // Appends the owner; no check for duplicates.
  void Register(ISaveable& owner);
  std::optional<engine::json::Value> LoadSave(const ISaveable& owner);
  std::optional<engine::json::Value> LoadSave(const std::string& sectionName);
  // Writes every owner's section to the file, replacing it.
  void Save();
  std::string SaveFilePath() const;

  // The registered owners, in registration order.
  std::vector<ISaveable*> Saveables() const;
  // The file's text for a root object (no white space; characters bare).
  static std::string ToSaveText(const engine::json::Value& root);

  void OnStart() override;
  void OnPauseChanged(bool paused) override;
  void OnDestroyed() override;

 protected:
  // Writes the file when the scene is torn down, before any owner has gone.
  void OnSingletonCreated() override;

 private:
  int teardownListener_ = 0;
  // Reads and parses the file the first time it is there; false while there is nothing to read.
  bool ReadFileOnce();
  struct Entry {
    ISaveable* owner = nullptr;
    std::shared_ptr<engine::LifeToken> life;  // set when the owner is a scene object or component
    std::string saveId;
    bool Alive() const { return !life || life->alive; }
  };
  std::vector<Entry> saveables_;
  bool loaded_ = false;
  bool saveBlocked_ = false;  // the file exists but could not be read: never written this run
  engine::json::Value loadedSave_;
  std::unordered_map<std::string, engine::json::Value> lastSections_;
};

}  // namespace Tavolin
