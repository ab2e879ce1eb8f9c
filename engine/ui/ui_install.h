#pragma once
// Puts the UI module into a runtime: pointer and selection routing in the frame's UiEvents
// phase, the layout pass in its Layout phase. Backends call it once, right after making the
// runtime (core knows nothing of UI).
namespace engine {
class Runtime;
void InstallUi(Runtime& runtime);
}  // namespace engine
