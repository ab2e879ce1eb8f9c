/*
 * Plays clips on SDL_mixer channels and hands out integer handles for them. Open starts SDL's
 * audio and then the mixer; the destructor undoes that in reverse. Play gets the clip in the
 * device's format from ChunkOf, which caches conversions by clip address, and records the new
 * handle against its channel. Stop and SetVolume look the handle up there, so one whose channel
 * has been taken over finds nothing.
 */
#include "engine/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine::sdl {
namespace {
constexpr int kChannels = 32;

// The sound library under SDL prints its own lines to the terminal when it finds no sound card;
// our log line says the same once. Its error handler is set through the copy SDL loaded (by
// name, so the build needs no link to it); without that library there is nothing to silence.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaErrors() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
    set(IgnoreAlsaError);
  dlclose(lib);
}
}  // namespace

std::shared_ptr<MixerAudioDevice> MixerAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("[Audio] No audio (") + SDL_GetError() + "); playing silently");
    return nullptr;
  }
  // Placed after SDL's audio start, which is what can bring the library in, and before the mixer
  // opens a device.
  QuietAlsaErrors();
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info(std::string("[Audio] No audio device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<MixerAudioDevice> device(new MixerAudioDevice());
  Mix_QuerySpec(&device->frequency_, &device->format_, &device->channels_);
  device->owner_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), 0);
  return device;
}

MixerAudioDevice::~MixerAudioDevice() {
  // Channels stop first, since they read from the chunks freed next.
  Mix_HaltChannel(-1);
  for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::ChunkOf(const std::shared_ptr<SoundClip>& clip) {
  // Forget conversions of clips that are gone (and are not playing any more).
  std::erase_if(chunks_, [](auto& entry) {
    if (!entry.second.clip.expired()) return false;
    // The mixer still remembers a channel's last chunk after it ends, so Mix_Playing is tested
    // too. Passing -1 only asks for the channel count.
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == entry.second.chunk) return false;
    Mix_FreeChunk(entry.second.chunk);
    return true;
  });
  Converted& c = chunks_[clip.get()];
  // The address alone is not enough, as a new clip may reuse that of a dead one; the weak pointer
  // must still lead to this clip.
  if (c.chunk && c.clip.lock() == clip && c.samples == clip->samples.size()) return c.chunk;
  if (c.chunk) {
    Mix_FreeChunk(c.chunk);
    c.chunk = nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_), frequency_) < 0) {
    Log::Warning("[Audio] Cannot convert clip '" + clip->name + "': " + SDL_GetError());
    chunks_.erase(clip.get());
    return nullptr;
  }
  const size_t bytes = clip->samples.size() * sizeof(int16_t);
  // SDL converts in place, so the buffer needs room for growth: 1000 mono samples are 2000 bytes
  // and become 4000 in stereo at the same rate.
  c.data.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
  std::copy_n(reinterpret_cast<const uint8_t*>(clip->samples.data()), bytes, c.data.begin());
  cvt.buf = c.data.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning("[Audio] Cannot convert clip '" + clip->name + "': " + SDL_GetError());
    chunks_.erase(clip.get());
    return nullptr;
  }
  c.data.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
  // The chunk points into c.data without copying, so that vector must not change until the chunk
  // is freed.
  c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
  c.clip = clip;
  c.samples = clip->samples.size();
  return c.chunk;
}

int MixerAudioDevice::ChannelOf(int handle) const {
  for (size_t ch = 0; ch < owner_.size(); ++ch)
    if (owner_[ch] == handle && handle > 0) return static_cast<int>(ch);
  return -1;
}

int MixerAudioDevice::Play(const std::shared_ptr<SoundClip>& clip, float volume, bool loop) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return -1;
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return -1;
  // Takes the first free channel and fails when all are busy; -1 as the loop count repeats until
  // stopped.
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(owner_.size())) return -1;
  // A channel keeps the volume of the sound before, so it is set on each play; 0.5 becomes 64 of
  // 128.
  Mix_Volume(ch, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
  const int handle = nextHandle_++;
  if (nextHandle_ <= 0) nextHandle_ = 1;
  owner_[static_cast<size_t>(ch)] = handle;
  return handle;
}

void MixerAudioDevice::Stop(int handle) {
  if (int ch = ChannelOf(handle); ch >= 0) {
    Mix_HaltChannel(ch);
    owner_[static_cast<size_t>(ch)] = 0;
  }
}

void MixerAudioDevice::SetVolume(int handle, float volume) {
  if (int ch = ChannelOf(handle); ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
}

}  // namespace engine::sdl
