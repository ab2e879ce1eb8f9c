#pragma once
// Whether the platform runs threads of our own. The web build has none (a page served from any
// static server cannot share memory between workers), so the few background jobs (the ads
// layer's thread, the word-grid game's workers) run on the main thread there instead.
namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif

}  // namespace engine
