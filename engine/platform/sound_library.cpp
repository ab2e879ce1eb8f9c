/*
 * Keeps one process-wide list of sounds, whose recipes run on first lookup and whose clips are
 * then shared by later callers. The list has no lock.
 */
#include "engine/platform/sound_library.h"

#include <utility>

#include "engine/core/log.h"

namespace engine::sounds {
namespace {

struct Entry {
  std::string name;
  std::vector<std::string> aliases;
  Maker make;
  std::shared_ptr<SoundClip> clip;
};

std::vector<Entry>& Library() {
  static std::vector<Entry> entries;
  return entries;
}

Entry* Lookup(std::string_view name) {
  for (Entry& e : Library())
    if (e.name == name) return &e;
  // Aliases get a second pass, so an exact name wins even over the same alias on an earlier entry.
  for (Entry& e : Library())
    for (const std::string& a : e.aliases)
      if (a == name) return &e;
  return nullptr;
}

}  // namespace

void Register(std::string name, Maker make, std::vector<std::string> aliases) {
  for (const Entry& e : Library())
    if (e.name == name) return;
  Library().push_back({std::move(name), std::move(aliases), std::move(make), nullptr});
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const Entry& e : Library()) out.push_back(e.name);
  return out;
}

std::shared_ptr<SoundClip> Find(std::string_view name) {
  Entry* e = Lookup(name);
  if (!e) {
    Log::Warning("[SoundLibrary] No sound named '" + std::string(name) + "'");
    return nullptr;
  }
  // A recipe that returns null is not remembered as done: it runs again at the next lookup.
  if (!e->clip && e->make) e->clip = e->make();
  return e->clip;
}

}  // namespace engine::sounds
