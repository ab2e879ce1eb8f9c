#pragma once
// Named sounds, looked up by name: each is registered with the recipe that makes it (the games
// register theirs, see games/common) and made once, on first use. Clips are filled by our own
// synthesiser (sound_synth.h), so clip lengths hold also where nothing is heard.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/audio.h"

namespace engine::sounds {

using Maker = std::function<std::shared_ptr<SoundClip>()>;

// Adds a named sound; `aliases` are other ids that find it. A name already taken keeps its
// first recipe. Main thread only.
void Register(std::string name, Maker make, std::vector<std::string> aliases = {});
// The registered names, in registration order.
std::vector<std::string> Names();

// One shared clip per sound, made on first use, looked up by its name or an alias. Null, with a
// logged warning, for an unknown name. Main thread only.
std::shared_ptr<SoundClip> Find(std::string_view name);

}  // namespace engine::sounds
