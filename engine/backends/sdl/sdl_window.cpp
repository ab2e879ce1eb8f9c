// The window: opening it, the frame loop, resizing, the simulated safe area, and the services
// (font-backed text measuring, sound) the window backend installs.
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_audio.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_draw_ahead.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_input.h"
#include "engine/backends/sdl/sdl_offscreen.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/platform/system_services.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/draw_list.h"

namespace engine::sdl {
namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a stall (dragging the window) is not a time jump
constexpr Uint32 kFrameMs = 16;
// After this many frames in a row that changed nothing on screen the loop idles: it sleeps until
// input or the next thing the runtime has due (a routine's wait, a delayed call, the ads
// layer's next event), at most kMostIdleSeconds (what follows the wall clock, a new day, still
// shows); while something waits for the next frame or a condition, it steps at half rate.
constexpr int kStillFramesBeforeIdle = 60;
constexpr Uint32 kIdleFrameMs = 33;
constexpr double kMostIdleSeconds = 0.5;

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// True when the machine shows no graphics device (no DRM node under /dev/dri). Its
// "accelerated" renderer would be OpenGL rasterised on the processor: that loads a shader
// compiler at start-up (a good part of the time to the first frame) and draws no faster than
// the software renderer, which the drawing here is tuned for.
bool NoGraphicsDevice() {
#if defined(__linux__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
  }
  return true;
#else
  return false;
#endif
}

// Where the frame is kept between frames, drawn only where it changed. With a GPU: a target
// texture of the window's renderer. On the software path: a surface of ours with a software
// renderer of its own, whose pixels the drawer may blend straight into (DrawListRenderer::
// DrawsInto); the areas drawn are then copied into the texture the window shows.
class KeptCanvas {
 public:
  KeptCanvas(SDL_Renderer* window, bool software, std::shared_ptr<FontSet> fonts)
      : window_(window), software_(software), fonts_(std::move(fonts)), windowDrawer_(window, fonts_) {}
  ~KeptCanvas() { Drop(); }
  KeptCanvas(const KeptCanvas&) = delete;
  KeptCanvas& operator=(const KeptCanvas&) = delete;

  // Ready to draw a `w` x `h` frame: true when kept (made again at another size: `fresh`).
  bool Ready(int w, int h, bool& fresh) {
    fresh = false;
    if (shown_ && (w_ != w || h_ != h)) Drop();
    if (!shown_ && w > 0 && h > 0 && !failed_) {
      fresh = true;
      w_ = w;
      h_ = h;
      if (software_ && !MakeOwn()) software_ = false;  // no surface of ours: the window's texture
      if (!software_) shown_ = SDL_CreateTexture(window_, kCanvasFormat, SDL_TEXTUREACCESS_TARGET, w, h);
      failed_ = !shown_;
    }
    if (!shown_) return false;
    return software_ || SDL_SetRenderTarget(window_, shown_) == 0;
  }
  // The renderer and the drawer that draw the kept frame (the window's when none is kept).
  SDL_Renderer* renderer() const { return ownRenderer_ ? ownRenderer_ : window_; }
  DrawListRenderer& drawer() { return ownDrawer_ ? *ownDrawer_ : windowDrawer_; }
  DrawListRenderer& windowDrawer() { return windowDrawer_; }
  // After drawing `areas` (pixels, origin bottom-left): the texture to show, up to date.
  SDL_Texture* Shown(const std::vector<RectF>& areas) {
    if (!software_) {
      SDL_SetRenderTarget(window_, nullptr);
      return shown_;
    }
    SDL_RenderFlush(ownRenderer_);  // what it queued lands in the pixels
    for (const RectF& a : areas) {
      const int x0 = std::max(0, static_cast<int>(std::floor(a.x))), x1 = std::min(w_, static_cast<int>(std::ceil(a.xMax())));
      const int y0 = std::max(0, h_ - static_cast<int>(std::ceil(a.yMax()))),
                y1 = std::min(h_, h_ - static_cast<int>(std::floor(a.y)));
      if (x1 <= x0 || y1 <= y0) continue;
      const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
      SDL_UpdateTexture(shown_, &r, static_cast<const Uint8*>(pixels_->pixels) + static_cast<ptrdiff_t>(y0) * pixels_->pitch + x0 * 4,
                        pixels_->pitch);
    }
    return shown_;
  }
  // Lets go of the kept frame and the drawer's caches for it (the target is lost or resized).
  void Drop() {
    if (shown_) SDL_DestroyTexture(shown_);
    shown_ = nullptr;
    ownDrawer_.reset();
    if (ownRenderer_) SDL_DestroyRenderer(ownRenderer_);
    ownRenderer_ = nullptr;
    pixels_.reset();
    failed_ = false;
  }

 private:
  bool MakeOwn() {
    pixels_.reset(SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, kCanvasFormat));
    if (pixels_) ownRenderer_ = SDL_CreateSoftwareRenderer(pixels_.get());
    if (ownRenderer_) shown_ = SDL_CreateTexture(window_, kCanvasFormat, SDL_TEXTUREACCESS_STREAMING, w_, h_);
    if (!shown_) {
      Log::Error(std::string("[Window] No canvas surface, drawing through the window's renderer: ") + SDL_GetError());
      if (ownRenderer_) SDL_DestroyRenderer(ownRenderer_);
      ownRenderer_ = nullptr;
      pixels_.reset();
      return false;
    }
    // A drawer of the canvas's renderer (its textures are that renderer's).
    ownDrawer_ = std::make_unique<DrawListRenderer>(ownRenderer_, fonts_);
    ownDrawer_->DrawsInto(pixels_.get());
    return true;
  }
  SDL_Renderer* window_;
  bool software_;
  std::shared_ptr<FontSet> fonts_;
  DrawListRenderer windowDrawer_;
  SDL_Texture* shown_ = nullptr;
  SurfacePtr pixels_;
  SDL_Renderer* ownRenderer_ = nullptr;
  std::unique_ptr<DrawListRenderer> ownDrawer_;
  int w_ = 0, h_ = 0;
  bool failed_ = false;
};

// Portrait 9:16 at most 85% of the usable screen height.
void DefaultWindowSize(int& w, int& h) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = {0, 0, 1280, 800};
  h = std::max(320, static_cast<int>(usable.h * 0.85f));
  w = h * 9 / 16;
  if (w > usable.w && usable.w > 0) {
    w = static_cast<int>(usable.w * 0.9f);
    h = w * 16 / 9;
  }
}

// Screen facts from the drawable size; the safe area is the simulated one when given.
void UpdateScreen(Runtime& runtime, SDL_Window* window, SDL_Renderer* renderer, const WindowOptions& options,
                  SdlInputMapper& mapper, RectF& viewport) {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer, &pw, &ph);
  SDL_GetWindowSize(window, &ww, &wh);
  ScreenInfo& s = runtime.screen();
  // The game's screen is the portrait part of the window; the rest shows bars.
  const RectF view = PortraitViewport(std::max(1, pw), std::max(1, ph));
  s.width = std::max(1, static_cast<int>(view.width));
  s.height = std::max(1, static_cast<int>(view.height));
  const RectF full{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  if (options.safeArea) {
    RectF safe = *options.safeArea;  // window pixels: moved to the canvas's origin
    safe.x -= view.x;
    s.safeArea = safe.Intersect(full);
  } else {
    s.safeArea = full;
  }
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) s.dpi = ddpi;
  mapper.SetSizes(ww, wh, std::max(1, pw), std::max(1, ph));
  mapper.SetViewport(view);
  viewport = view;
}

}  // namespace

RectF PortraitViewport(int windowW, int windowH) {
  const int w = std::max(1, windowW), h = std::max(1, windowH);
  // Wider than 9:16: a centred band of the full height.
  if (static_cast<long long>(w) * 16 > static_cast<long long>(h) * 9) {
    const int band = std::max(1, static_cast<int>(std::lround(h * 9.0 / 16.0)));
    return {static_cast<float>((w - band) / 2), 0, static_cast<float>(band), static_cast<float>(h)};
  }
  return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

bool DisplayAvailable(std::string* why) {
  // An explicitly chosen video driver (offscreen, for instance) is trusted as it stands.
  if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    if (why) *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (why) *why = std::string("SDL video did not start: ") + SDL_GetError();
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

void InstallServices(RuntimeServices& services, bool withAudio) {
  if (FontSet::Shared() || !services.textMeasurer) services.textMeasurer = MakeTextMeasurer();
  std::shared_ptr<AudioDevice> audio;
  if (withAudio) audio = MixerAudioDevice::Open();
  if (audio)
    services.audio = std::move(audio);
  else if (!services.audio)
    services.audio = std::make_shared<NullAudioDevice>();
}

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::shared_ptr<TextMeasurer> MakeTextMeasurer() {
  if (auto fonts = FontSet::Shared()) return std::make_shared<TtfTextMeasurer>(fonts);
  return std::make_shared<EstimateTextMeasurer>();
}

int RunWindow(Runtime& runtime, const WindowOptions& options, std::function<bool()> beforeFrame) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log::Error(std::string("[Window] SDL video did not start: ") + SDL_GetError());
    return 2;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // optional: no controllers is fine
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  int w = options.width, h = options.height;
  if (w <= 0 || h <= 0) DefaultWindowSize(w, h);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    Log::Error(std::string("[Window] Cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
    return 2;
  }
  // Off-screen and dummy video have no GPU: go straight to the software renderer, and keep the
  // window's framebuffer in memory too (else SDL loads EGL for it, which also leaks).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool headlessVideo = driver == "offscreen" || driver == "dummy";
  // Without a graphics device, straight to the software renderer too, unless a renderer was
  // asked for by name (SDL_RENDER_DRIVER).
  const bool software = headlessVideo || (!EnvSet("SDL_RENDER_DRIVER") && NoGraphicsDevice());
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer =
      software ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    Log::Error(std::string("[Window] No renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
    return 2;
  }
  SDL_RendererInfo info{};
  const bool vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);

  {
    auto fonts = FontSet::Shared();
    std::shared_ptr<TextMeasurer> measurer;
    if (fonts)
      measurer = std::make_shared<TtfTextMeasurer>(fonts);
    else
      measurer = std::make_shared<EstimateTextMeasurer>();
    DrawListBuilder builder(*measurer);
    DrawList list;
    SdlInputMapper mapper(runtime.input());
    RectF viewport;
    UpdateScreen(runtime, window, renderer, options, mapper, viewport);
    // The canvas is kept between frames, drawn only where the list changed, and shown (copied
    // and presented) only when it changed or the window needs it again.
    FramePainter painter;
    KeptCanvas canvas(renderer, (info.flags & SDL_RENDERER_SOFTWARE) != 0, fonts);
    bool showAgain = true;  // the window lost or never had the last frame
    bool presentDue = false;
    auto dropCanvas = [&] {
      canvas.Drop();
      painter.Invalidate();
      showAgain = true;
    };
    // What hidden overlays show first is made ready in frames with time to spare.
    DrawAheadPreparer ahead(*measurer);
    auto drawFrame = [&] {
      builder.Build(runtime, list);
      const int vw = static_cast<int>(viewport.width), vh = static_cast<int>(viewport.height);
      bool fresh = false;
      const bool kept = canvas.Ready(vw, vh, fresh);
      if (fresh) painter.Invalidate();
      if (!kept) {
        // No canvas to keep: draw the whole window when anything changed.
        if (!painter.AreasToDraw(list, vw, vh, false).empty() || showAgain) {
          DrawInViewport(renderer, canvas.windowDrawer(), list, viewport);
          painter.Remember(list);
          painter.NoteApproximations(canvas.windowDrawer());
          presentDue = true;
          showAgain = false;
        }
        return;
      }
      const std::vector<RectF> areas = painter.AreasToDraw(list, vw, vh, true);
      if (!areas.empty()) painter.Paint(canvas.renderer(), canvas.drawer(), list, vh, areas, Color::Black());
      SDL_Texture* shown = canvas.Shown(areas);
      if (areas.empty() && !showAgain) return;
      SDL_RenderSetViewport(renderer, nullptr);
      SDL_RenderSetClipRect(renderer, nullptr);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      const Color bars = kLetterboxColor;
      SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(std::lround(bars.r * 255)), static_cast<Uint8>(std::lround(bars.g * 255)),
                             static_cast<Uint8>(std::lround(bars.b * 255)), 255);
      SDL_RenderClear(renderer);
      SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
      const SDL_Rect at{static_cast<int>(viewport.x), static_cast<int>(viewport.y), vw, vh};
      SDL_RenderCopy(renderer, shown, nullptr, &at);
      presentDue = true;
      showAgain = false;
    };
    runtime.SetDrawHook([&] {
      const Uint64 start = SDL_GetPerformanceCounter();
      drawFrame();
      const double spentMs = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                             static_cast<double>(SDL_GetPerformanceFrequency());
      ahead.AfterFrame(runtime, canvas.drawer(), static_cast<int>(viewport.height), spentMs);
    });
    // The input method draws its own composing text and candidates, beside the game's text area.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_StartTextInput();

    auto* desktop = dynamic_cast<DesktopSystemServices*>(&runtime.system());
    auto quitting = [&] { return runtime.quitRequested() || (desktop && desktop->quitRequested); };
    Uint64 last = SDL_GetPerformanceCounter();
    bool open = true;
    bool shownFirst = false;
    int stillFrames = 0;
    std::string sceneShown = runtime.activeSceneName();
    auto handle = [&](const SDL_Event& e) {
      if (e.type == SDL_QUIT) open = false;
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreen(runtime, window, renderer, options, mapper, viewport); break;
          case SDL_WINDOWEVENT_MINIMIZED: runtime.SetApplicationPaused(true); break;
          case SDL_WINDOWEVENT_RESTORED: runtime.SetApplicationPaused(false); break;
          default: break;
        }
        showAgain = true;  // shown, moved, resized, uncovered: put the frame up again
      }
      // Textures may be gone with the device.
      if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) dropCanvas();
      if (e.type == SDL_APP_WILLENTERBACKGROUND) runtime.SetApplicationPaused(true);
      if (e.type == SDL_APP_DIDENTERFOREGROUND) runtime.SetApplicationPaused(false);
      mapper.Handle(e);
    };
    // Calls posted from other threads (a board made, an ad loaded) wake a sleeping loop.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != static_cast<Uint32>(-1))
      runtime.SetWakeHook([wakeEvent] {
        SDL_Event wake{};
        wake.type = wakeEvent;
        SDL_PushEvent(&wake);
      });
    double slept = 0;  // seconds the loop meant to sleep before this frame
    while (open && !quitting()) {
      if (beforeFrame && !beforeFrame()) break;
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      if (!open) break;
      const Uint64 now = SDL_GetPerformanceCounter();
      float dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
      last = now;
      // A planned sleep is time that passed, not a stall.
      runtime.Step(std::min(dt, kMaxFrameSeconds + static_cast<float>(slept)));
      slept = 0;
      if (runtime.activeSceneName() != sceneShown) {
        sceneShown = runtime.activeSceneName();
        ReleaseFreedMemory();
      }
      mapper.PlaceTextInput();
      runtime.input().BeginFrame();
      const bool presented = presentDue;
      stillFrames = presented ? 0 : stillFrames + 1;
      if (presentDue) {
        SDL_RenderPresent(renderer);
        presentDue = false;
        if (!shownFirst) {
          shownFirst = true;
          Log::Info("[Window] First frame shown");  // the start-up benchmark waits for this line
        }
      }
      // Until the next frame is due, sleep, waking at once for input. An unchanged frame is
      // neither drawn nor presented; a screen still for a while sleeps until something is due.
      // Routines, tweens and timers run on real time, so fewer frames only show them in
      // coarser steps.
      if (!vsync || !presented) {
        Uint64 period = kFrameMs;
        if (stillFrames >= kStillFramesBeforeIdle) {
          const double due = options.sleepWhenStill ? runtime.SecondsUntilDue(kMostIdleSeconds) : 0;
          // A millisecond more, so the wait has ended when the frame runs.
          period = std::max<Uint64>(kIdleFrameMs, static_cast<Uint64>(std::ceil(due * 1000)) + 1);
        }
        const Uint64 spent = (SDL_GetPerformanceCounter() - now) * 1000 / SDL_GetPerformanceFrequency();
        if (spent < period) {
          slept = static_cast<double>(period - spent) / 1000.0;
          if (SDL_WaitEventTimeout(&e, static_cast<int>(period - spent))) handle(e);
        }
      }
    }
    runtime.SetWakeHook({});
    dropCanvas();
    runtime.SetDrawHook({});
    SDL_StopTextInput();
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER);
  return 0;
}

}  // namespace engine::sdl
