#include "engine/ui/ui_property.h"

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/material.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/world_space.h"

namespace engine {

std::optional<float> ReadProperty(const SceneObject& o, UiProperty p) {
  const UiRect& r = o.rect();
  switch (p) {
    case UiProperty::WorldX: return WorldPosition(o).x;
    case UiProperty::WorldY: return WorldPosition(o).y;
    case UiProperty::WorldZ: return WorldPosition(o).z;
    case UiProperty::LocalX: return r.localPosition().x;
    case UiProperty::LocalY: return r.localPosition().y;
    case UiProperty::LocalZ: return r.positionZ;
    case UiProperty::AnchoredX: return r.anchoredPosition.x;
    case UiProperty::AnchoredY: return r.anchoredPosition.y;
    case UiProperty::ScaleX: return r.localScale.x;
    case UiProperty::ScaleY: return r.localScale.y;
    case UiProperty::ScaleZ: return r.localScale.z;
    case UiProperty::RotationX: return r.rotationX;
    case UiProperty::RotationY: return r.rotationY;
    case UiProperty::RotationZ: return r.rotation;
    case UiProperty::PivotX: return r.pivot.x;
    case UiProperty::PivotY: return r.pivot.y;
    case UiProperty::Width: return r.sizeDelta.x;
    case UiProperty::Height: return r.sizeDelta.y;
    case UiProperty::SizeX: return r.size().x;
    case UiProperty::SizeY: return r.size().y;
    case UiProperty::GroupAlpha:
      if (auto* f = o.GetComponent<GroupFader>()) return f->alpha;
      return std::nullopt;
  }
  return std::nullopt;
}

bool WriteProperty(SceneObject& o, UiProperty p, float v) {
  UiRect& r = o.rect();
  switch (p) {
    case UiProperty::WorldX:
    case UiProperty::WorldY:
    case UiProperty::WorldZ: {
      Vec3 w = WorldPosition(o);
      (p == UiProperty::WorldX ? w.x : p == UiProperty::WorldY ? w.y : w.z) = v;
      SetWorldPosition(o, w);
      return true;
    }
    case UiProperty::LocalX: r.anchoredPosition.x += v - r.localPosition().x; return true;
    case UiProperty::LocalY: r.anchoredPosition.y += v - r.localPosition().y; return true;
    case UiProperty::LocalZ: r.positionZ = v; return true;
    case UiProperty::AnchoredX: r.anchoredPosition.x = v; return true;
    case UiProperty::AnchoredY: r.anchoredPosition.y = v; return true;
    case UiProperty::ScaleX: r.localScale.x = v; return true;
    case UiProperty::ScaleY: r.localScale.y = v; return true;
    case UiProperty::ScaleZ: r.localScale.z = v; return true;
    case UiProperty::RotationX: r.rotationX = v; return true;
    case UiProperty::RotationY: r.rotationY = v; return true;
    case UiProperty::RotationZ: r.rotation = v; return true;
    case UiProperty::PivotX: r.pivot.x = v; return true;
    case UiProperty::PivotY: r.pivot.y = v; return true;
    case UiProperty::Width: r.sizeDelta.x = v; return true;
    case UiProperty::Height: r.sizeDelta.y = v; return true;
    case UiProperty::SizeX: r.SetSize({v, r.size().y}); return true;
    case UiProperty::SizeY: r.SetSize({r.size().x, v}); return true;
    case UiProperty::GroupAlpha:
      if (auto* f = o.GetComponent<GroupFader>()) {
        f->alpha = v;
        return true;
      }
      return false;
  }
  return false;
}

std::optional<Color> ReadColour(const SceneObject& o, UiColour which) {
  if (which == UiColour::Material) {
    if (auto* m = o.GetComponent<Material>()) return m->color;
    return Color::White();  // no material yet: the neutral tint
  }
  if (auto* g = o.GetComponent<Graphic>()) return g->color;
  return std::nullopt;
}

bool WriteColour(SceneObject& o, UiColour which, Color value) {
  if (which == UiColour::Material) {
    auto* m = o.GetComponent<Material>();
    if (!m) m = &o.AddComponent<Material>();
    m->color = value;
    return true;
  }
  if (auto* g = o.GetComponent<Graphic>()) {
    g->color = value;
    return true;
  }
  return false;
}

}  // namespace engine
