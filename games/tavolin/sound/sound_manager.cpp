/*
 * Play gives each sound a child object with its own source and files it under one-shots or loops.
 * OnFrame clears away one-shots that have ended, while loops last until a Stop or until their kind
 * is switched off. The two switches are read from the save section on creation, which must come
 * before OnStart, since Play starts nothing for a kind that is off.
 */
#include "games/tavolin/sound/sound_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/audio.h"
#include "engine/platform/sound_library.h"
#include "engine/ui/button.h"
#include "games/tavolin/save/save_manager.h"

namespace Tavolin {
using engine::json::Value;

// An unknown name only logs a warning: the entry is still returned, with a null clip.
SoundInfo NamedSound(const std::string& id, SoundType type, bool playAndLoopOnStart, float clipVolume) {
  SoundInfo info;
  info.id = id;
  info.audioClip = engine::sounds::Find(id);
  if (!info.audioClip) engine::Log::Warning("[SoundManager] No sound named " + id + " in the sound library");
  info.type = type;
  info.playAndLoopOnStart = playAndLoopOnStart;
  info.clipVolume = clipVolume;
  return info;
}

void SoundManager::OnSingletonCreated() {
  playingSounds_.clear();
  loopingSounds_.clear();
  SaveManager* save = SaveManager::Exists(runtime()) ? SaveManager::Instance(runtime())
                                                     : runtime().FindComponent<SaveManager>(true);
  if (!save) return;  // no saving service: both switches stay on
  save->Register(*this);
  // Without a saved section both switches keep their default, on.
  if (std::optional<Value> section = save->LoadSave(*this)) {
    isMusicOn_ = (*section)["is_music_on"].AsBool();
    isSoundEffectsOn_ = (*section)["is_sound_effects_on"].AsBool();
  }
}

// The keys must match those read in OnSingletonCreated, or the player's choice would not come
// back.
Value SoundManager::Save() {
  Value v = Value::Object();
  v.Set("is_music_on", Value(isMusicOn_));
  v.Set("is_sound_effects_on", Value(isSoundEffectsOn_));
  return v;
}

void SoundManager::OnStart() {
  for (const SoundInfo& info : soundInfos)
    if (info.playAndLoopOnStart) Play(info.id, true, 0);
}

void SoundManager::Play(const std::string& id) { Play(id, false, 0); }

// A sound whose kind is off is dropped silently rather than kept for later; an unknown id is
// logged as an error.
void SoundManager::Play(const std::string& id, bool loop, float playDelay) {
  auto it = std::find_if(soundInfos.begin(), soundInfos.end(), [&](const SoundInfo& s) { return s.id == id; });
  if (it == soundInfos.end()) {
    engine::Log::Error("[SoundManager] There is no Sound Info with the given id: " + id);
    return;
  }
  if (!IsOn(it->type)) return;
  // A separate object per call lets the same sound overlap itself, and lets one playing be
  // destroyed without touching the others.
  engine::SceneObject& o = object().AddChild("sound_" + id);
  auto& source = o.AddComponent<engine::SoundSource>();
  source.clip = it->audioClip;
  source.loop = loop;
  source.volume = it->clipVolume;
  if (playDelay > 0) source.PlayDelayed(playDelay);
  else source.Play();
  (loop ? loopingSounds_ : playingSounds_).push_back({*it, &source});
}

void SoundManager::OnFrame() {
  // One-shots that have ended go; one still waiting for its delay stays.
  std::erase_if(playingSounds_, [this](const PlayingSound& p) {
    engine::SoundSource* s = p.audioSource.get();
    // A source waiting for its delay is not playing yet, so testing IsPlaying alone would remove
    // it before it was heard.
    if (s && (s->IsPlaying() || s->IsScheduled())) return false;
    if (s) runtime().Destroy(s->object());
    return true;
  });
}

// Goes through both lists, so a one-shot still waiting for its delay is cancelled too. Matching
// uses the copy of the SoundInfo stored with each playing sound.
template <typename Pred>
void SoundManager::StopWhere(Pred pred) {
  for (auto* list : {&playingSounds_, &loopingSounds_}) {
    std::erase_if(*list, [&](const PlayingSound& p) {
      if (!pred(p.soundInfo)) return false;
      if (engine::SoundSource* s = p.audioSource.get()) {
        s->Stop();
        runtime().Destroy(s->object());
      }
      return true;
    });
  }
}

void SoundManager::Stop(const std::string& id) {
  StopWhere([&](const SoundInfo& s) { return s.id == id; });
}

void SoundManager::Stop(SoundType type) {
  StopWhere([&](const SoundInfo& s) { return s.type == type; });
}

void SoundManager::PlayStartLoops(SoundType type) {
  for (const SoundInfo& info : soundInfos)
    if (info.type == type && info.playAndLoopOnStart) Play(info.id, true, 0);
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool on) {
  bool& flag = type == SoundType::Music ? isMusicOn_ : isSoundEffectsOn_;
  // Without this return, switching music on twice would start a second copy of every start loop.
  if (flag == on) return;
  // Set before the loops start, because Play checks this flag. Switching back on restarts only
  // entries marked playAndLoopOnStart, from the beginning; other sounds that were stopped do not
  // resume.
  flag = on;
  if (on) PlayStartLoops(type);
  else Stop(type);
}

void ButtonSound::OnCreated() {
  auto* button = object().GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Warning("[ButtonSound] The object " + object().name() + " has no button");
    return;
  }
  engine::Runtime* rt = &runtime();
  engine::Ref<ButtonSound> self(this);
  // The sound id and the manager are looked up at each click, so a soundId changed later takes
  // effect, and a click does nothing once either object is gone.
  button->onClick.AddListener([rt, self] {
    ButtonSound* b = self.get();
    if (!b || !SoundManager::Exists(*rt)) return;
    if (SoundManager* m = SoundManager::Instance(*rt)) m->Play(b->soundId, false, 0);
  });
}

}  // namespace Tavolin
