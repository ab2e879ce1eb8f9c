#pragma once
// The draw pass: turns the live UI tree into a flat list of draw commands in screen pixels
// (origin bottom-left), in drawing order: canvases by sort order, then the tree in sibling order.
// Positions carry each object's scale, rotation and pivot; colours carry group-fader alpha and
// button tints; scroll views' viewports (ClipRect) become clip rectangles. Hidden objects,
// switched-off graphics and subtrees faded to alpha 0 give no commands. Images (plain, picture,
// rounded, filled horizontally, vertically or radially), labels (aligned, wrapped, best fit) and
// mesh graphics are drawn.
//
// Backend-neutral: a backend draws the triangles (textured by a picture or plain) and the text
// lines (rendering each line with its font at the given pixel size).
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/ui/draw_list_text.h"
#include "engine/ui/label.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/picture.h"

namespace engine {

class Runtime;
class SceneObject;
class Component;
class TextMeasurer;
class Image;
struct Affine2D;

struct DrawVertex {
  Vec2 position;  // screen pixels, origin bottom-left
  Color color;    // straight alpha, multiplies the texture
  Vec2 uv;        // texture coordinates, (0, 0) at the picture's top-left
};

struct DrawCommand {
  enum class Kind { Triangles, TextLine };
  Kind kind = Kind::Triangles;
  const SceneObject* object = nullptr;  // what the command draws (for tests and debugging)
  // Triangles: textured by `picture` when set, plain colour otherwise.
  // TextLine: four vertices (top-left, top-right, bottom-right, bottom-left of the line's box,
  // uv 0..1) and two triangles; the backend maps the rendered line onto them.
  std::shared_ptr<Picture> picture;
  int firstIndex = 0, indexCount = 0;  // into DrawList::indices (which index DrawList::vertices)
  TextView text;                       // TextLine: valid until the next Build
  int fontPixels = 0;                  // TextLine: font size in screen pixels
  bool bold = false;
  bool clipped = false;
  RectF clip;  // screen pixels, origin bottom-left, when clipped
  bool isFocusRing = false;  // the ring round the control keyboard or gamepad focus is on
};

struct DrawList {
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  std::vector<DrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

// Builds draw lists frame after frame. Text layouts are kept per label and reused while the
// label's text, size and box stay the same, so an unchanged label costs no measuring.
class DrawListBuilder {
 public:
  // `measurer` breaks and aligns text; use the one backed by the font that draws it.
  explicit DrawListBuilder(TextMeasurer& measurer) : memo_(measurer) {}
  void Build(const Runtime& runtime, DrawList& out);
  // Text layouts computed since construction (tests check that unchanged labels reuse theirs).
  size_t textLayoutsBuilt() const { return layoutsBuilt_; }

 private:
  struct Walk;
  // What the walk does with a component, by its type.
  enum class Kind : uint8_t { Other, Fader, Button, Clip, Material, Image, Label, Mesh, Graphic };
  Kind KindOf(const Component& c);
  // By the type's identity, not its name (hashing and comparing names cost more than the
  // walk); a type seen under two addresses just has two entries.
  std::unordered_map<const std::type_info*, Kind> kinds_;
  void AddFocusRing(const SceneObject& o, const Walk& walk, DrawList& out);
  // What a label's lines depend on besides its text (kept apart so that a label whose layout
  // is kept costs a comparison of its text, not a copy).
  struct LayoutParams {
    float fontSize, minFontSize, lineSpacing, pixelScale, textScale;
    Vec2 box;
    bool wrap, bestFit, richText, bold;
    TextAnchor alignment;
    bool operator==(const LayoutParams&) const = default;
  };
  struct LayoutKey {
    Text text;
    LayoutParams params{};
  };
  struct LineBox {
    Text text;
    RectF box;  // in the label's local space
    std::optional<Color> colour;  // a coloured span's own colour; none: the label's
  };
  struct Layout {
    LayoutKey key;
    int fontPixels = 0;
    std::vector<LineBox> lines;
    uint64_t lastUsed = 0;
    // The pixel scale it was last asked for and in which frame; whether that scale differed
    // from the one the frame before.
    float seenScale = 0;
    uint64_t seenFrame = 0;
    bool scaling = false;
  };
  void VisitObject(const SceneObject& object, Walk& walk, DrawList& out);
  // `rectLocal`: the graphic's object's rectangle (UiRect::rectLocal), worked out by the walk.
  void AddImage(const Image& image, const RectF& rectLocal, const Affine2D& toScreen, Color color, float pixelScale,
                const Walk& walk, DrawList& out);
  void AddLabel(const Label& label, const RectF& rectLocal, const Affine2D& toScreen, Color color, float pixelScale,
                const Walk& walk, DrawList& out);
  void AddMesh(const MeshGraphic& mesh, const Affine2D& toScreen, Color color, const Walk& walk, DrawList& out);
  const Layout& LayoutFor(const Label& label, const RectF& rectLocal, float pixelScale);
  // An image's polygon (rounded, filled in part) and its triangles in its own space, kept per
  // image while what shapes it stays the same.
  struct ImageShapeKey {
    RectF rect;
    float radius;
    int segments, method;
    float amount;
    int origin;
    bool clockwise, cutByClip;
    bool operator==(const ImageShapeKey&) const = default;
  };
  struct ImageShape {
    ImageShapeKey key{};
    bool built = false;
    std::vector<Vec2> points;
    std::vector<int> tris;
    RectF cut;  // cutByClip: the filled part, drawn through a clip
    uint64_t lastUsed = 0;
  };
  void BuildImageShape(const Image& image, const RectF& r, int segments, float amount, bool cutByClip,
                       ImageShape& shape);
  std::unordered_map<const Image*, ImageShape> imageShapes_;

  // The measurer, and the widths asked of it while one list is built (laying out a label
  // measures the same lines several times); forgotten at the next build, so a measurer whose
  // font changes is asked again.
  MeasureMemo memo_;
  std::unordered_map<const Label*, Layout> layouts_;
  uint64_t frame_ = 0;
  float textScale_ = 1;  // larger text (accessibility.h): how far labels may grow
  size_t layoutsBuilt_ = 0;
  std::vector<Vec2> points_;  // scratch, kept to save allocations
  std::vector<Vec2> bandScratch_;
  std::vector<int> indices_;
  std::vector<MeshGraphic::Vertex> meshVertices_;
  std::vector<int> meshIndices_;
  std::unordered_set<const MeshGraphic*> warnedMeshes_;  // bad meshes are reported once
};

}  // namespace engine
