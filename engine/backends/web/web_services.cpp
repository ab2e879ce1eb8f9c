// The browser's services: text measured with the page's fonts, sound through Web Audio, the
// system (addresses in a new tab), and the data folder kept in the browser's storage.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/backends/web/web_backend.h"
#include "engine/backends/web/web_js.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/resources.h"
#include "engine/platform/settings_store.h"
#include "engine/platform/system_services.h"
#include "engine/platform/text_measurer.h"

namespace engine::web {
namespace {

// Widths from the canvas's own measuring with the font the page draws in, so that lines break
// where the drawn text ends.
class BrowserTextMeasurer : public TextMeasurer {
 public:
  Vec2 MeasureLine(TextView text, float fontSize) override { return Measure(text, fontSize, false); }
  Vec2 MeasureBoldLine(TextView text, float fontSize) override { return Measure(text, fontSize, true); }
  float LineHeight(float fontSize) override {
    const float px = std::max(1.f, fontSize);
    auto [it, fresh] = lineHeights_.try_emplace(px, 0.f);
    if (fresh) it->second = static_cast<float>(idiomweb_line_height(px));
    return it->second;
  }

 private:
  Vec2 Measure(TextView text, float fontSize, bool bold) {
    const float px = std::max(1.f, fontSize);
    const float h = LineHeight(px);
    if (text.empty()) return {0, h};
    return {static_cast<float>(idiomweb_measure_text(text.data(), static_cast<int>(text.size()), px, bold ? 1 : 0)), h};
  }
  std::unordered_map<float, float> lineHeights_;
};

// Clips are handed to the page once (as Web Audio buffers) and forgotten when the clip goes.
class WebAudioDevice : public AudioDevice {
 public:
  int Play(const std::shared_ptr<SoundClip>& clip, float volume, bool loop) override {
    if (!clip || clip->samples.empty()) return -1;
    Forget();
    auto it = clips_.find(clip.get());
    if (it == clips_.end() || it->second.alive.expired()) {
      const int id = nextId_++;
      if (!idiomweb_audio_clip(id, clip->samples.data(), static_cast<int>(clip->samples.size()), clip->sampleRate)) return -1;
      if (it != clips_.end()) idiomweb_audio_forget(it->second.id);
      clips_[clip.get()] = {clip, id};
      it = clips_.find(clip.get());
    }
    return idiomweb_audio_play(it->second.id, std::clamp(volume, 0.f, 1.f), loop ? 1 : 0);
  }
  void Stop(int channel) override {
    if (channel >= 0) idiomweb_audio_stop(channel);
  }
  void SetVolume(int channel, float volume) override {
    if (channel >= 0) idiomweb_audio_volume(channel, std::clamp(volume, 0.f, 1.f));
  }
  bool available() const override { return true; }

 private:
  struct Clip {
    std::weak_ptr<SoundClip> alive;
    int id = 0;
  };
  void Forget() {
    for (auto it = clips_.begin(); it != clips_.end();) {
      if (it->second.alive.expired()) {
        idiomweb_audio_forget(it->second.id);
        it = clips_.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::unordered_map<const SoundClip*, Clip> clips_;
  int nextId_ = 1;
};

class BrowserSystemServices : public SystemServices {
 public:
  std::filesystem::path DataFolder() const override { return kDataFolder; }
  bool OpenUrl(const std::string& url) override {
    if (!IsSafeWebAddress(url)) {
      Log::Warning("[System] Refused to open the address " + url);
      return false;
    }
    idiomweb_open_url(url.c_str());
    Log::Info("[System] Open address: " + url);
    return true;
  }
  // The browser's speech synthesis (the page has no synthesiser of ours).
  bool CanReadAloud() const override { return idiomweb_can_speak() != 0; }
  bool ReadAloud(const std::string& utf8, const std::string& language) override {
    return idiomweb_speak(utf8.c_str(), language.c_str()) != 0;
  }
  // A page is not closed by the program; the player leaves it.
  void Quit() override { Log::Info("[System] Quit asked for; the page stays open"); }
};

}  // namespace

void InstallServices(RuntimeServices& services) {
  services.input = std::make_shared<Input>();
  services.input->deviceType = idiomweb_touch_screen() ? DeviceType::Handheld : DeviceType::Desktop;
  services.input->touchScreenKeyboardSupported = idiomweb_touch_screen() != 0;
  services.settings = std::make_shared<SettingsStore>(std::filesystem::path(kDataFolder) / "settings.txt");
  services.resources = std::make_shared<Resources>(kContentFolder);
  services.audio = std::make_shared<WebAudioDevice>();
  services.system = std::make_shared<BrowserSystemServices>();
  services.textMeasurer = std::make_shared<BrowserTextMeasurer>();
  // Every complete save goes into the browser's storage as it is written.
  SetFileWriteListener([](const std::filesystem::path& path) {
    if (!idiomweb_store_file(path.c_str())) Log::Error("[Web] " + path.string() + " is kept only while the page is open");
  });
}

}  // namespace engine::web
