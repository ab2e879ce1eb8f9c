// What is drawn last at a point is what the pointer hits there: drawing and hit tests take
// their canvas order from one place.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

TEST(DrawOrder, TheTopmostDrawnImageIsTheOneHit) {
  struct Case {
    const char* name;
    int sortOrders[3];
    bool keepSecond;  // the second canvas kept across loads
  };
  for (const Case& c : {Case{"rising", {0, 1, 2}, false}, Case{"falling", {2, 1, 0}, false},
                        Case{"equal: tree order", {3, 3, 3}, false}, Case{"kept across loads", {1, 1, 1}, true},
                        Case{"kept but lower", {5, 0, 5}, true}}) {
    testing::TestApp app;
    for (int i = 0; i < 3; ++i) {
      SceneObject& canvas = app.runtime().CreateObject("Canvas" + std::to_string(i));
      canvas.AddComponent<Canvas>().sortOrder = c.sortOrders[i];
      canvas.rect().Stretch();
      SceneObject& image = canvas.AddChild("Image");
      image.AddComponent<Image>();
      image.rect().Stretch();
      if (i == 1 && c.keepSecond) app.runtime().KeepAcrossLoads(canvas);
    }
    app.Frame();
    DrawList list;
    DrawListBuilder(app.runtime().textMeasurer()).Build(app.runtime(), list);
    ASSERT_FALSE(list.commands.empty()) << c.name;
    const SceneObject* drawnLast = list.commands.back().object;
    const Vec2 centre{540, 960};
    EXPECT_EQ(app.runtime().uiEvents().HitTest(centre), drawnLast) << c.name;
  }
}

}  // namespace
}  // namespace engine
