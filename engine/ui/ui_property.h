#pragma once
// Easing curves and the values of a scene object that animations change. The crossword kit's
// tweens (milliseconds, wall clock) and the word-grid framework's UI animations (seconds, frame
// time) both read and write through these, so "the x of a position" or "the colour of a
// drawable" means the same thing in both.
#include <optional>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

enum class Easing { Linear, EaseIn, EaseOut };

inline float EaseIn(float t) { return t * t * t; }
inline float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
inline float Ease(Easing e, float t) {
  switch (e) {
    case Easing::EaseIn: return EaseIn(t);
    case Easing::EaseOut: return EaseOut(t);
    default: return t;
  }
}

enum class UiProperty {
  WorldX, WorldY, WorldZ,     // world position (see world_space.h)
  LocalX, LocalY, LocalZ,     // the pivot's position in the parent's rectangle; z: the depth
  AnchoredX, AnchoredY,       // the anchored position
  ScaleX, ScaleY, ScaleZ,     // local scale
  RotationX, RotationY, RotationZ,  // degrees
  PivotX, PivotY,
  Width, Height,              // the size delta (the size of a rectangle whose anchors meet)
  SizeX, SizeY,               // the rectangle's size whatever its anchors
  GroupAlpha,                 // the object's group fader
};

// The current value; none when the object lacks the part (a group fader for GroupAlpha).
std::optional<float> ReadProperty(const SceneObject& o, UiProperty p);
// Sets the value, keeping the others; false when the object lacks the part.
bool WriteProperty(SceneObject& o, UiProperty p, float value);

enum class UiColour {
  Graphic,   // the colour of the object's first drawable
  Material,  // the object's material colour (a Material component, added when missing)
};
std::optional<Color> ReadColour(const SceneObject& o, UiColour which);
bool WriteColour(SceneObject& o, UiColour which, Color value);

inline Color LerpColour(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Vec3 LerpVec3(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

}  // namespace engine
