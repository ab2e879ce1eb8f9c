#pragma once
// Small helpers the word-grid code shares.
#include <string>

#include "engine/core/math.h"
#include "engine/json/json.h"
#include "engine/ui/ui_property.h"

namespace engine {
class Graphic;
class Runtime;
class SceneObject;
class UiRect;
}  // namespace engine

namespace Tavolin::Utilities {

// Milliseconds since 1970-01-01 00:00 UTC, read through the runtime's wall clock.
double SystemTimeInMilliseconds(const engine::Runtime& runtime);
inline float EaseIn(float t) { return engine::EaseIn(t); }
inline float EaseOut(float t) { return engine::EaseOut(t); }
// Where `from`'s pivot lies, as a position in `to`'s local space (to place flying pieces).
engine::Vec2 SwitchToRect(const engine::UiRect& from, const engine::UiRect& to);
// The nearest object up the tree with a canvas, or none. Our canvases have no camera of their
// own: the canvas stands for it.
engine::SceneObject* GetCanvas(const engine::SceneObject& element);
engine::SceneObject* GetCanvasCamera(const engine::SceneObject& element);
// Sets the colour's alpha, keeping red, green and blue.
void SetAlpha(engine::Graphic& graphic, float alpha);
// The save file's text (no white space, single characters bare).
std::string ConvertToJsonString(const engine::json::Value& value);

}  // namespace Tavolin::Utilities
