#pragma once
// The web build's backend: the page's canvas drawn with WebGL from the draw list, text measured
// and drawn with the browser's own fonts, pointer, touch and keys from the page's events, sound
// through Web Audio, saves and settings in the browser's local storage (one entry per file,
// stored whole the moment the file is written), addresses opened in a new tab.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Runtime;
struct RuntimeServices;
class TextMeasurer;
}  // namespace engine

namespace engine::web {

// Where the page keeps saves and settings (the browser's storage) and finds its content.
inline constexpr const char* kDataFolder = "/data";
inline constexpr const char* kContentFolder = "/content";

// Services backed by the browser: input, settings, content, text measuring, sound, the system.
void InstallServices(RuntimeServices& services);

// Starts the page's frames (one per display refresh while something changes; a still screen
// steps only when something is due or input comes). Returns at once; the runtime must live as
// long as the page. `afterFrame` runs after each frame that was stepped.
void RunPage(Runtime& runtime, std::function<void()> afterFrame = {});

// The page's layout of the canvas on the screen, in CSS pixels from the page's top-left, for a
// rectangle of the runtime's screen (pixels, origin bottom-left): what the browser test taps.
struct PageRect {
  double x = 0, y = 0, width = 0, height = 0;
};
PageRect ToPage(const Runtime& runtime, float x, float y, float width, float height);

// Content in packages fetched when first needed (the page starts with the menus' and the
// crossword's content only). `manifest` lists one package a line: its name, then the scenes
// that need it ("tilefind tilefind"); a package's files are there once its marker
// "<content>/.package-<name>" is. A scene load waits until its packages are there (the page
// shows that it is loading); after the first frame every package is fetched in the background.
void UseContentPackages(Runtime& runtime, const std::string& manifest);

}  // namespace engine::web
