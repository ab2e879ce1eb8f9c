#pragma once
// Splits a screen into its content and a strip kept free for a banner advertisement: every
// child of the screen moves, in order, into a new child "screen_content" of the given height;
// a new child "ad_placement" of the strip's height, filled with a colour, goes first (strip on
// top) or last (at the bottom); a vertical layout stacks the two across the screen's width.
#include "engine/core/math.h"

namespace engine {

class SceneObject;

struct BannerStripSplit {
  SceneObject* content = nullptr;  // "screen_content"
  SceneObject* strip = nullptr;    // "ad_placement"
};

BannerStripSplit SplitForBannerStrip(SceneObject& screen, float contentHeight, float stripHeight, bool stripOnTop,
                                     Color stripColour);

}  // namespace engine
