#pragma once
// Marks a subtree that appears rarely and at once (an overlay that fades in over a game): while
// its own group fader holds it hidden, a window with time to spare in a frame makes ready what
// its first frames draw (text laid out and rendered, large panels copied), a little per frame,
// so the frame it appears in does not pay for all of it.
#include "engine/core/component.h"

namespace engine {

class DrawAhead : public ComponentOf<DrawAhead> {
 public:
  static constexpr const char* kTypeName = "DrawAhead";
};

}  // namespace engine
