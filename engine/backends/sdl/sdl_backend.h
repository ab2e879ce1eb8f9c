#pragma once
// The real window and off-screen drawing, on SDL2 (window, renderer, SDL2_ttf text through a
// Traditional Chinese font found with fontconfig, SDL2_image, SDL2_mixer sound).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Runtime;
struct RuntimeServices;
class TextMeasurer;
}

namespace engine::sdl {

struct WindowOptions {
  int width = 0;   // 0: a comfortable fraction of the screen, portrait 9:16
  int height = 0;
  std::optional<RectF> safeArea;  // simulated safe area in window pixels (origin bottom-left)
  std::string title = "成語遊戲";
  // A screen that stays still sleeps until something is due (up to half a second a frame).
  // Off for runs that count frames (a script, --frames): they step at half rate instead.
  bool sleepWhenStill = true;
};

// True when a display can be opened (DISPLAY or WAYLAND_DISPLAY set and SDL video starts). An
// explicitly chosen SDL_VIDEODRIVER (such as "offscreen", for tests) is tried as it stands.
// `why` says what is missing when false.
bool DisplayAvailable(std::string* why = nullptr);

// Services backed by SDL: a real text measurer (the TTF font) and sound through SDL2_mixer
// (falls back to silence when there is no audio device). Call before building the Runtime.
void InstallServices(RuntimeServices& services, bool withAudio);
// The real text measurer (the TTF font), or the estimate when no font is found.
std::shared_ptr<TextMeasurer> MakeTextMeasurer();

// Opens the window and runs frames until the window closes or the runtime asks to quit.
// `beforeFrame` runs before each frame (the script player uses it). Returns the exit code.
int RunWindow(Runtime& runtime, const WindowOptions& options, std::function<bool()> beforeFrame = {});

// Where the portrait canvas sits in a window of this drawable size (pixels, origin top-left): the
// whole window when it is at most as wide as 9:16, else a centred 9:16 band with bars beside it,
// so a landscape or resized window still shows the portrait screen whole.
RectF PortraitViewport(int windowW, int windowH);
// The colour of the bars beside a letterboxed canvas.
inline constexpr Color kLetterboxColor{0.11f, 0.11f, 0.12f, 1};

// Hands heap memory freed by a scene that went back to the system. The allocator keeps what
// was freed for reuse, so without this the resident size creeps up scene after scene; the
// window calls it after each scene change (a few milliseconds, once).
void ReleaseFreedMemory();

// Draws the current scene tree with the software renderer into a PNG of the runtime's screen size.
bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file);

}  // namespace engine::sdl
