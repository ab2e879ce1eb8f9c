/*
 * Turns size wishes into rectangles, one axis at a time. Sizes recurses through Children to gather
 * wishes from below, and ApplyHere then fits an object's own rectangle and places its children.
 * Run reaches ApplyHere by walking a subtree, while RunFrame goes through a stored list of the
 * objects that matter. Both share the per-object parts and a counter that marks gathered sizes as
 * stale. Widths must be finished before heights, because a label's height is measured at its
 * present width.
 */
#include "engine/ui/layout_pass.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
// Treats a switched-off component like an absent one. It is asked at each use, so switching a
// component on or off needs no new plan.
template <typename T>
T* Used(T* c) {
  return c && c->enabled() ? c : nullptr;
}
void SetSizeAlongAxis(UiRect& r, int axis, float size) {
  Vec2 s = r.size();
  (axis == 0 ? s.x : s.y) = size;
  r.SetSize(s);
}
}  // namespace

void LayoutPass::Rebuild(SceneObject& root) {
  LayoutPass pass;
  pass.Run(root);
}

LayoutSizes LayoutPass::SizesOf(const SceneObject& object, int axis) {
  LayoutPass pass;
  return pass.Sizes(object, axis);
}

void LayoutPass::RunFrame(Runtime& runtime) {
  // Entries are keyed by address and nothing removes them singly, so the whole cache is dropped;
  // labels still in use are measured again on demand.
  if (labels_.size() > 4096) labels_.clear();  // forget labels long gone
  if (!planned_ || planVersion_ != runtime.treeVersion()) Plan(runtime);
  // As Run on each root object: widths over its subtree, then heights.
  size_t begin = 0;
  // placers_ is one flat list cut by rootEnds_: ends {2, 2, 5} give the first root entries 0-1,
  // the second none and the third 2-4.
  for (size_t end : rootEnds_) {
    for (int axis = 0; axis < 2; ++axis) {
      ForgetSizes();
      for (size_t i = begin; i < end; ++i) ApplyHere(*placers_[i], axis);
    }
    // Wishes may change before the next frame without a new tree version, so none are carried
    // over.
    ForgetSizes();
    begin = end;
  }
}

void LayoutPass::Plan(Runtime& runtime) {
  planned_ = true;
  planVersion_ = runtime.treeVersion();
  placers_.clear();
  rootEnds_.clear();
  // Parts hold raw component pointers, which are only good for the tree they were read from.
  parts_.clear();
  for (SceneObject* root : {&runtime.sceneRoot(), &runtime.persistentRoot()})
    for (auto& child : root->children()) {
      PlanWalk(*child);
      rootEnds_.push_back(placers_.size());
    }
}

void LayoutPass::PlanWalk(SceneObject& object) {
  if (!object.activeSelf() || object.IsDestroying()) return;
  // Tests the kind, not whether the component is enabled, so a layout switched on later is already
  // listed. Parents are listed before their children, which keeps the top-down order.
  if (PartsOf(object).kinds & (kFit | kGroup)) placers_.push_back(&object);
  for (auto& child : object.children()) PlanWalk(*child);
}

void LayoutPass::Run(SceneObject& root) {
  parts_.clear();  // the tree may have changed since this pass last looked
  for (int axis = 0; axis < 2; ++axis) {
    ForgetSizes();
    Apply(root, axis);
  }
  ForgetSizes();
}

// Measures only when an input differs from the stored one. Each axis has its own entry because the
// two use different maximum widths and would otherwise evict each other every frame.
Vec2 LayoutPass::LabelSize(const Label& label, int axis, float maxWidth) {
  Measured& m = labels_[&label].axis[axis];
  if (m.fontSize != label.fontSize || m.lineSpacing != label.lineSpacing || m.wrap != label.wrap ||
      m.maxWidth != maxWidth || m.text != label.text) {
    m.text = label.text;
    m.fontSize = label.fontSize;
    m.lineSpacing = label.lineSpacing;
    m.wrap = label.wrap;
    m.maxWidth = maxWidth;
    m.size = label.PreferredSize(maxWidth);
  }
  return m.size;
}

LayoutSizes LayoutPass::Sizes(const SceneObject& object, int axis) {
  Parts& parts = PartsOf(object);  // stays put: the map's entries do not move
  // The stored sizes do not record their axis; callers must move sizesPass_ on before changing
  // axis, or widths would be returned as heights.
  if (parts.sizesPass == sizesPass_) return parts.sizes;
  LayoutSizes s;
  // An enabled group decides alone; a label or image on the same object counts only without one,
  // and then the larger of the two wins.
  if (auto* group = Used(parts.group)) {
    s = group->CalculateSizes(axis, Children(object, axis), object.rect());
  } else {
    if (auto* label = Used(parts.label)) {
      Vec2 p = LabelSize(*label, axis, axis == 0 ? 0.f : object.rect().size().x);
      s.preferred = std::max(s.preferred, axis == 0 ? p.x : p.y);
    }
    if (auto* image = Used(parts.image); image && image->picture) {
      float p = static_cast<float>(axis == 0 ? image->picture->width() : image->picture->height());
      s.preferred = std::max(s.preferred, p);
    }
  }
  if (auto* e = Used(parts.element)) {
    float min = axis == 0 ? e->minWidth : e->minHeight;
    float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // Zero counts as set, so an element can cancel a wish from its content; only negative values
    // leave it.
    if (min >= 0) s.min = min;
    if (preferred >= 0) s.preferred = preferred;
    if (flexible >= 0) s.flexible = flexible;
  }
  // The minimum wins: min 250 with preferred 200 gives preferred 250.
  s.preferred = std::max(s.preferred, s.min);
  parts.sizes = s;
  parts.sizesPass = sizesPass_;
  return s;
}

std::vector<LayoutChild> LayoutPass::Children(const SceneObject& object, int axis) {
  std::vector<LayoutChild> out;
  out.reserve(object.ChildCount());
  // The children's rectangles from this one's, worked out once (each from scratch walks up to
  // the root); children of a scene's root are placed in the canvas and work theirs out.
  const bool placedInParent = object.parent() != nullptr;
  const RectF parentRect = placedInParent ? object.rect().rectLocal() : RectF{};
  for (auto& child : object.children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    if (auto* e = Used(PartsOf(*child).element); e && e->ignoreLayout) continue;
    const Vec2 size = placedInParent ? child->rect().RectLocalIn(parentRect).size() : child->rect().size();
    out.push_back({child.get(), Sizes(*child, axis), axis == 0 ? size.x : size.y});
  }
  return out;
}

uint8_t LayoutPass::KindsOf(const Component& c) {
  auto [it, fresh] = kinds_.try_emplace(&typeid(c), uint8_t{0});
  if (fresh)
    it->second = static_cast<uint8_t>((dynamic_cast<const FitToContent*>(&c) ? kFit : 0) |
                                      (dynamic_cast<const LayoutGroup*>(&c) ? kGroup : 0) |
                                      (dynamic_cast<const Label*>(&c) ? kLabel : 0) |
                                      (dynamic_cast<const Image*>(&c) ? kImage : 0) |
                                      (dynamic_cast<const LayoutElement*>(&c) ? kElement : 0));
  return it->second;
}

// Builds the entry on first sight. A component being destroyed still adds to `kinds` but is never
// stored as a part, so the next one of its kind can take the place.
LayoutPass::Parts& LayoutPass::PartsOf(const SceneObject& o) {
  auto [it, fresh] = parts_.try_emplace(&o);
  Parts& p = it->second;
  if (fresh)
    for (auto& c : o.components()) {
      const uint8_t k = KindsOf(*c);
      p.kinds |= k;
      if (!k || c->IsDestroying()) continue;
      Component* m = c.get();
      if ((k & kFit) && !p.fit) p.fit = dynamic_cast<FitToContent*>(m);
      if ((k & kGroup) && !p.group) p.group = dynamic_cast<LayoutGroup*>(m);
      if ((k & kLabel) && !p.label) p.label = dynamic_cast<Label*>(m);
      if ((k & kImage) && !p.image) p.image = dynamic_cast<Image*>(m);
      if ((k & kElement) && !p.element) p.element = dynamic_cast<LayoutElement*>(m);
    }
  return p;
}

void LayoutPass::Apply(SceneObject& object, int axis) {
  if (!object.activeSelf() || object.IsDestroying()) return;
  ApplyHere(object, axis);
  for (auto& child : object.children()) Apply(*child, axis);
}

// The order matters: the rectangle is fitted first, so the children are then gathered and placed
// against its new size.
void LayoutPass::ApplyHere(SceneObject& object, int axis) {
  Parts& parts = PartsOf(object);
  if (auto* fit = Used(parts.fit)) {
    FitToContent::Fit how = axis == 0 ? fit->horizontalFit : fit->verticalFit;
    if (how != FitToContent::Fit::Unconstrained) {
      LayoutSizes s = Sizes(object, axis);
      SetSizeAlongAxis(object.rect(), axis, how == FitToContent::Fit::MinSize ? s.min : s.preferred);
      // Sizes gathered so far may depend on what just changed (children stretched with it).
      ForgetSizes();
    }
  }
  if (auto* group = Used(parts.group)) group->PlaceChildren(axis, Children(object, axis), object.rect());
}

void InstallLayoutPass(Runtime& runtime) {
  // The hook's copy of the shared pointer keeps the pass, and so its plan and label cache, alive
  // from frame to frame.
  auto pass = std::make_shared<LayoutPass>();
  Runtime* rt = &runtime;
  runtime.AddPhaseHook(Runtime::Phase::Layout, [pass, rt] { pass->RunFrame(*rt); });
}

}  // namespace engine
