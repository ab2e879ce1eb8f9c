#pragma once
// The layout pass: runs the layout components (layout.h) of a subtree. Widths first, then
// heights; for each axis the size wishes are gathered from the leaves upward and the
// rectangles set from the top down (a FitToContent sizes its own rectangle before its layout
// places the children).
//
// Each runtime runs the pass over the whole scene once a frame, in its Layout phase (after the
// frame's updates, before drawing). Code that needs final sizes in the middle of a frame calls
// LayoutPass::Rebuild on the object whose layout changed.
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/text.h"
#include "engine/ui/layout.h"

namespace engine {

class Runtime;
class SceneObject;
class Label;
class Image;

class LayoutPass {
 public:
  // Lays out `root` and everything below it now.
  static void Rebuild(SceneObject& root);

  // The size wishes of an object's rectangle along `axis` (0 width, 1 height): from its layout
  // group, label (its text's size; the height wraps at the present width) or image (its
  // picture's size), overridden by its layout element.
  static LayoutSizes SizesOf(const SceneObject& object, int axis);

  // Lays out every scene and kept object of the runtime (the Layout phase).
  void RunFrame(Runtime& runtime);
  void Run(SceneObject& root);

 private:
  LayoutSizes Sizes(const SceneObject& object, int axis);
  std::vector<LayoutChild> Children(const SceneObject& object, int axis);
  void Apply(SceneObject& object, int axis);
  // Which of the kinds the pass looks for a component is (kFit, kGroup...), worked out once
  // per type: a dynamic cast of every component of every object twice a frame would cost most
  // of the pass on a still screen. Keyed by the type's identity (a type seen under two
  // addresses just has two entries).
  enum : uint8_t { kFit = 1, kGroup = 2, kLabel = 4, kImage = 8, kElement = 16 };
  uint8_t KindsOf(const Component& c);
  std::unordered_map<const std::type_info*, uint8_t> kinds_;
  // What the pass uses of an object: the first of each kind of component (as GetComponent
  // finds it; whether it is switched on is asked when used), and its size wishes along the
  // axis being laid out, valid while `sizesPass` is the pass's present one.
  struct Parts {
    uint8_t kinds = 0;
    FitToContent* fit = nullptr;
    LayoutGroup* group = nullptr;
    Label* label = nullptr;
    Image* image = nullptr;
    LayoutElement* element = nullptr;
    LayoutSizes sizes;
    uint64_t sizesPass = 0;
  };
  // Kept per object while the tree stays as it is (adding or removing a component changes the
  // tree version, and the plan with these is made again).
  Parts& PartsOf(const SceneObject& o);
  std::unordered_map<const SceneObject*, Parts> parts_;
  uint64_t sizesPass_ = 1;  // moves on where the size wishes gathered so far may be out of date
  void ForgetSizes() { ++sizesPass_; }
  // The frame pass's plan, kept while the runtime's tree version stays: the objects that size
  // themselves or place children (in the order the walk meets them, every parent active),
  // per root object, and each object's kinds. Every other object the walk would only pass.
  void Plan(Runtime& runtime);
  void PlanWalk(SceneObject& object);
  void ApplyHere(SceneObject& object, int axis);
  bool planned_ = false;
  uint64_t planVersion_ = 0;
  std::vector<SceneObject*> placers_;
  std::vector<size_t> rootEnds_;  // where each root's placers end in placers_
  Vec2 LabelSize(const Label& label, int axis, float maxWidth);

  struct Measured {
    Text text;
    float fontSize = -1, lineSpacing = 0, maxWidth = 0;
    bool wrap = false;
    Vec2 size;
  };
  struct MeasuredLabel {
    Measured axis[2];  // width: one line; height: wrapped at the present width
  };
  // Text measuring is the dear part: a label's size is kept while its text and font stay.
  std::unordered_map<const Label*, MeasuredLabel> labels_;
};

// Installs the per-frame pass as the runtime's Layout phase hook (InstallUi does it once).
void InstallLayoutPass(Runtime& runtime);

}  // namespace engine
