// Mesh graphics: a graphic that builds its own triangles, copied with templates and hit like
// any graphic.
#include <gtest/gtest.h>

#include "engine/testing/test_app.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"

using namespace engine;

namespace {

// A band across the rectangle, `thickness` high, in the graphic's colour.
class Band : public ComponentOf<Band, MeshGraphic> {
 public:
  // The band reaches thickness to each side of the centre line, so the default of 10 covers local
  // y from -10 to 10.
  static constexpr const char* kTypeName = "Band";
  float thickness = 10;
  void BuildMesh(std::vector<Vertex>& v, std::vector<int>& i) const override {
    RectF r = rect().rectLocal();
    float y = r.center().y;
    // Bottom-left first, then counter-clockwise with y upward, as AddQuad expects. The texture's v
    // runs the other way, so the lower corners get 1 and the upper ones 0.
    Vertex corners[4] = {{{r.x, y - thickness}, color, {0, 1}},
                         {{r.xMax(), y - thickness}, color, {1, 1}},
                         {{r.xMax(), y + thickness}, color, {1, 0}},
                         {{r.x, y + thickness}, color, {0, 0}}};
    AddQuad(v, i, corners);
  }
};

TEST(MeshGraphic, BuildsQuadsInLocalSpace) {
  engine::testing::TestApp app;
  SceneObject& o = app.runtime().CreateObject("Line");
  o.rect().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  auto& band = o.AddComponent<Band>();
  band.color = Color::Hex(0x336699);
  std::vector<MeshGraphic::Vertex> v;
  std::vector<int> idx;
  band.BuildMesh(v, idx);
  band.BuildMesh(v, idx);  // a second quad continues the numbering
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(idx, (std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  // Half the width of 200 gives x = -100, and the thickness of 10 below the centre gives y = -10.
  EXPECT_EQ(v[0].position, (Vec2{-100, -10}));
  EXPECT_EQ(v[2].position, (Vec2{100, 10}));
  EXPECT_EQ(v[1].color, Color::Hex(0x336699));
  uint64_t before = band.meshVersion();
  band.SetMeshDirty();
  EXPECT_GT(band.meshVersion(), before);
}

TEST(MeshGraphic, IsCopiedAndTakesPressesLikeAnyGraphic) {
  engine::testing::TestApp app;
  SceneObject& canvas = app.runtime().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.rect().Stretch();
  SceneObject& o = canvas.AddChild("Line");
  o.rect().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  o.AddComponent<Band>().thickness = 25;
  SceneObject& copy = app.runtime().Copy(o);
  ASSERT_NE(copy.GetComponent<Band>(), nullptr);
  EXPECT_FLOAT_EQ(copy.GetComponent<Band>()->thickness, 25);
  // Asking for the base type finds the Band on each object; the copy must own a component of its
  // own rather than share the original's.
  EXPECT_NE(copy.GetComponent<MeshGraphic>(), o.GetComponent<MeshGraphic>());
  EXPECT_EQ(app.runtime().uiEvents().HitTest({540, 960}), &copy);  // the later sibling is on top
  // Both objects cover the canvas centre, so once the copy stops taking input the same point must
  // fall through to the original beneath it.
  copy.GetComponent<Band>()->raycastTarget = false;
  EXPECT_EQ(app.runtime().uiEvents().HitTest({540, 960}), &o);
}

}  // namespace
