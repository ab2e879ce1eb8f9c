/*
 * Rebuilds a screen in place by moving its children under a new object and letting a vertical
 * layout stack that object and the strip from their preferred heights.
 */
#include "engine/ui/banner_strip.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"

namespace engine {

BannerStripSplit SplitForBannerStrip(SceneObject& screen, float contentHeight, float stripHeight, bool stripOnTop,
                                     Color stripColour) {
  // Collected first because SetParent changes the child list, and before screen_content is added
  // so that it is not moved into itself.
  std::vector<SceneObject*> others;
  for (auto& c : screen.children()) others.push_back(c.get());
  SceneObject& content = screen.AddChild("screen_content");
  content.AddComponent<LayoutElement>().preferredHeight = contentHeight;
  for (SceneObject* o : others) o->SetParent(content);
  SceneObject& strip = screen.AddChild("ad_placement");
  strip.AddComponent<LayoutElement>().preferredHeight = stripHeight;
  strip.AddComponent<Image>().color = stripColour;
  if (stripOnTop) strip.MoveFirst();
  else strip.MoveLast();
  // A layout already on the screen is reused, and settings not assigned below keep their values.
  auto* layout = screen.GetComponent<VerticalLayout>();
  if (!layout) layout = &screen.AddComponent<VerticalLayout>();
  layout->controlChildWidth = true;
  layout->controlChildHeight = true;
  layout->childForceExpandWidth = true;
  layout->childForceExpandHeight = false;
  return {&content, &strip};
}

}  // namespace engine
