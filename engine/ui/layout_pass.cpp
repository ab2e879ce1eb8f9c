#include "engine/ui/layout_pass.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
template <typename T>
T* Used(const SceneObject& o) {
  T* c = o.GetComponent<T>();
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
  if (labels_.size() > 4096) labels_.clear();  // forget labels long gone
  for (SceneObject* root : {&runtime.sceneRoot(), &runtime.persistentRoot()})
    for (auto& child : root->children()) Run(*child);
}

void LayoutPass::Run(SceneObject& root) {
  for (int axis = 0; axis < 2; ++axis) {
    sizes_.clear();
    Apply(root, axis);
  }
  sizes_.clear();
}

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
  if (auto it = sizes_.find(&object); it != sizes_.end()) return it->second;
  LayoutSizes s;
  const uint8_t kinds = KindsOf(object);
  if (auto* group = (kinds & kGroup) ? Used<LayoutGroup>(object) : nullptr) {
    s = group->CalculateSizes(axis, Children(object, axis), object.rect());
  } else {
    if (auto* label = (kinds & kLabel) ? Used<Label>(object) : nullptr) {
      Vec2 p = LabelSize(*label, axis, axis == 0 ? 0.f : object.rect().size().x);
      s.preferred = std::max(s.preferred, axis == 0 ? p.x : p.y);
    }
    if (auto* image = (kinds & kImage) ? Used<Image>(object) : nullptr; image && image->picture) {
      float p = static_cast<float>(axis == 0 ? image->picture->width() : image->picture->height());
      s.preferred = std::max(s.preferred, p);
    }
  }
  if (auto* e = (kinds & kElement) ? Used<LayoutElement>(object) : nullptr) {
    float min = axis == 0 ? e->minWidth : e->minHeight;
    float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (min >= 0) s.min = min;
    if (preferred >= 0) s.preferred = preferred;
    if (flexible >= 0) s.flexible = flexible;
  }
  s.preferred = std::max(s.preferred, s.min);
  sizes_[&object] = s;
  return s;
}

std::vector<LayoutChild> LayoutPass::Children(const SceneObject& object, int axis) {
  std::vector<LayoutChild> out;
  out.reserve(object.ChildCount());
  for (auto& child : object.children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    if (auto* e = (KindsOf(*child) & kElement) ? Used<LayoutElement>(*child) : nullptr; e && e->ignoreLayout) continue;
    Vec2 size = child->rect().size();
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

uint8_t LayoutPass::KindsOf(const SceneObject& o) {
  uint8_t kinds = 0;
  for (auto& c : o.components()) kinds |= KindsOf(*c);
  return kinds;
}

void LayoutPass::Apply(SceneObject& object, int axis) {
  if (!object.activeSelf() || object.IsDestroying()) return;
  // Most objects have neither kind: they are looked up only where one is.
  const uint8_t kinds = KindsOf(object);
  if (auto* fit = (kinds & kFit) ? Used<FitToContent>(object) : nullptr) {
    FitToContent::Fit how = axis == 0 ? fit->horizontalFit : fit->verticalFit;
    if (how != FitToContent::Fit::Unconstrained) {
      LayoutSizes s = Sizes(object, axis);
      SetSizeAlongAxis(object.rect(), axis, how == FitToContent::Fit::MinSize ? s.min : s.preferred);
      // Sizes gathered so far may depend on what just changed (children stretched with it).
      sizes_.clear();
    }
  }
  if (auto* group = (kinds & kGroup) ? Used<LayoutGroup>(object) : nullptr)
    group->PlaceChildren(axis, Children(object, axis), object.rect());
  for (auto& child : object.children()) Apply(*child, axis);
}

void InstallLayoutPass(Runtime& runtime) {
  auto pass = std::make_shared<LayoutPass>();
  Runtime* rt = &runtime;
  runtime.AddPhaseHook(Runtime::Phase::Layout, [pass, rt] { pass->RunFrame(*rt); });
}

}  // namespace engine
