#include "engine/ui/ui_events.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/depth_order.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

namespace engine {

std::vector<SceneObject*> UiEvents::DrawOrder() const {
  std::vector<SceneObject*> out;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    out.push_back(&o);
    ForEachChildInDrawOrder(o, [&](SceneObject& ch) { walk(ch); });
  };
  for (SceneObject* canvas : CanvasesInDrawOrder(runtime_)) walk(*canvas);
  return out;
}

static bool InsideClips(const SceneObject& o, Vec2 screen) {
  for (const SceneObject* p = o.parent(); p; p = p->parent())
    if (p->GetComponent<ClipRect>() && !p->rect().ScreenRect().Contains(screen)) return false;
  return true;
}

SceneObject* UiEvents::HitTest(Vec2 screen) const {
  auto order = DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    SceneObject* o = *it;
    bool takes = false;
    for (auto* g : o->GetComponents<Graphic>())
      if (g->raycastTarget && g->enabled()) takes = true;
    if (!takes) continue;
    Vec2 local;
    if (!o->rect().ScreenToLocalPoint(screen, local)) continue;
    if (!o->rect().rectLocal().Contains(local)) continue;
    if (!InsideClips(*o, screen)) continue;
    if (!GroupFader::BlocksInputOf(*o)) continue;
    return o;
  }
  return nullptr;
}

namespace {
// Nearest object from `o` upward with a live handler for `what`.
std::pair<SceneObject*, PointerHandler*> HandlerFor(SceneObject* o, unsigned what) {
  for (; o && o->parent(); o = o->parent()) {
    for (auto& c : o->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->IsLive() && (h->PointerEvents() & what)) return {o, h};
    }
  }
  return {nullptr, nullptr};
}
PointerHandler* HandlerOn(SceneObject* o, unsigned what) {
  if (!o) return nullptr;
  for (auto& c : o->components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && c->IsLive() && (h->PointerEvents() & what)) return h;
  }
  return nullptr;
}
}  // namespace

void UiEvents::HandlePointer(int id, bool down, Vec2 position) {
  PointerState& st = pointers_[id];
  PointerEvent ev;
  ev.pointerId = id;
  ev.screenPosition = position;
  ev.delta = position - st.lastPosition;
  ev.pressPosition = st.pressPosition;
  if (down && !st.down) {
    focusVisible_ = false;
    st.down = true;
    st.dragging = false;
    st.pressPosition = position;
    st.lastPosition = position;
    ev.pressPosition = position;
    ev.delta = {};
    SceneObject* hit = HitTest(position);
    ev.hitObject = hit;
    auto [downObj, downH] = HandlerFor(hit, kPointerDown);
    st.pressed = downObj;
    st.clickTarget = HandlerFor(hit, kPointerClick).first;
    st.dragTarget = HandlerFor(hit, kPointerDrag).first;
    ev.pressedObject = downObj;
    if (downH) downH->OnPointerDown(ev);
    return;
  }
  if (down && st.down) {
    if (!st.dragging && (position - st.pressPosition).Length() >= dragThreshold && st.dragTarget) {
      st.dragging = true;
      ev.pressedObject = st.pressed.get();
      if (auto* h = HandlerOn(st.dragTarget.get(), kPointerDrag)) h->OnDragBegin(ev);
    }
    if (st.dragging && (ev.delta.x != 0 || ev.delta.y != 0)) {
      if (auto* h = HandlerOn(st.dragTarget.get(), kPointerDrag)) h->OnDrag(ev);
    }
    st.lastPosition = position;
    return;
  }
  if (!down && st.down) {
    st.down = false;
    SceneObject* hit = HitTest(position);
    ev.hitObject = hit;
    ev.pressedObject = st.pressed.get();
    if (auto* h = HandlerOn(st.pressed.get(), kPointerUp)) h->OnPointerUp(ev);
    // A click needs the release over the object that would have taken the press's click.
    if (!st.dragging && st.clickTarget && HandlerFor(hit, kPointerClick).first == st.clickTarget.get()) {
      if (auto* h = HandlerOn(st.clickTarget.get(), kPointerClick)) h->OnPointerClick(ev);
    }
    if (st.dragging) {
      if (auto* h = HandlerOn(st.dragTarget.get(), kPointerDrag)) h->OnDragEnd(ev);
    }
    st.dragging = false;
    st.pressed.Reset();
    st.clickTarget.Reset();
    st.dragTarget.Reset();
  }
}

void UiEvents::ProcessFrame() {
  Input& in = runtime_.input();
  // Queued presses and releases first, in arrival order: a press and release between two
  // frames is a click, two of them are two clicks. The held state below then only moves.
  for (const PointerButtonEvent& e : in.pointerButtonEvents()) {
    const int id = e.touchId < 0 ? 0 : 1 + (e.touchId % 10);
    if (id != 0 && !in.multiTouchEnabled && e.down &&
        std::any_of(std::begin(pointers_) + 1, std::end(pointers_), [](auto& p) { return p.down; }))
      continue;  // one touch at a time
    HandlePointer(id, e.down, e.position);
  }
  if (in.touchCount() > 0 || std::any_of(std::begin(pointers_) + 1, std::end(pointers_), [](auto& p) { return p.down; })) {
    bool seen[11] = {};
    for (const Touch& t : in.touches()) {
      int id = 1 + (t.id % 10);
      if (!in.multiTouchEnabled && id != 1 + (in.touches().front().id % 10)) continue;
      seen[id] = true;
      HandlePointer(id, t.phase != Touch::Phase::Ended, t.position);
    }
    for (int id = 1; id < 11; ++id)
      if (!seen[id] && pointers_[id].down) HandlePointer(id, false, pointers_[id].lastPosition);
  }
  HandlePointer(0, in.GetMouseButton(0), in.mousePosition());
  // The wheel goes to the nearest handler under the mouse (a scroll view).
  if (const Vec2 scroll = in.scrollDelta(); scroll.x != 0 || scroll.y != 0) {
    PointerEvent ev;
    ev.screenPosition = in.mousePosition();
    ev.hitObject = HitTest(ev.screenPosition);
    ev.scrollDelta = scroll;
    if (auto [obj, h] = HandlerFor(ev.hitObject, kPointerScroll); h) h->OnScroll(ev);
  }
  if (navigationEnabled) HandleNavigation();
}

void UiEvents::SetSelected(Component* control) {
  Component* old = selected_.get();
  if (old == control) return;
  if (auto* s = dynamic_cast<Selectable*>(old)) s->OnDeselected();
  selected_ = control;
  if (auto* s = dynamic_cast<Selectable*>(control)) s->OnSelected();
}

Selectable* UiEvents::FindNeighbour(Selectable& from, Vec2 dir) const {
  Component& fc = from.selectableComponent();
  Vec2 origin = fc.rect().WorldRect().center();
  Selectable* best = nullptr;
  float bestScore = 1e30f;
  for (SceneObject* o : DrawOrder()) {
    for (auto& c : o->components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      if (!s || s == &from || !c->IsLive() || !s->CanSelect()) continue;
      if (!from.navigationGroup.empty() && s->navigationGroup != from.navigationGroup) continue;
      Vec2 d = c->rect().WorldRect().center() - origin;
      float along = d.x * dir.x + d.y * dir.y;
      if (along <= 0) continue;
      float score = along * along + 4 * ((d.x * dir.y - d.y * dir.x) * (d.x * dir.y - d.y * dir.x));
      if (score < bestScore) {
        bestScore = score;
        best = s;
      }
    }
  }
  return best;
}

void UiEvents::HandleNavigation() {
  Input& in = runtime_.input();
  auto* current = dynamic_cast<Selectable*>(selected_.get());
  if (current && !selected_->IsLive()) {
    SetSelected(nullptr);
    current = nullptr;
  }
  if (current && in.GetButtonDown("Submit") && current->CanSelect()) {
    focusVisible_ = true;
    current->OnSubmit();
  }
  // Held axes repeat while held; each arrow key press is a move of its own (so two presses in
  // two frames move twice, and the system's key repeat drives held arrow keys).
  const Vec2 held{in.GetAxis("Horizontal"), in.GetAxis("Vertical")};
  Vec2 axis = held;
  for (const KeyEvent& k : in.keyEvents()) {
    if (!k.down) continue;
    if (k.key == Key::Left) axis = {-1, 0};
    if (k.key == Key::Right) axis = {1, 0};
    if (k.key == Key::Up) axis = {0, 1};
    if (k.key == Key::Down) axis = {0, -1};
  }
  bool moved = std::fabs(axis.x) > 0.5f || std::fabs(axis.y) > 0.5f;
  bool wasMoved = std::fabs(lastAxis_.x) > 0.5f || std::fabs(lastAxis_.y) > 0.5f;
  repeatTimer_ -= runtime_.time().unscaledDeltaTime;
  bool fire = moved && (!wasMoved || repeatTimer_ <= 0);
  lastAxis_ = held;
  if (!fire) return;
  repeatTimer_ = wasMoved ? 0.1f : 0.5f;
  focusVisible_ = true;
  if (!current) {
    // Nothing selected yet: the first move selects the top-left control, so the keys always act.
    Selectable* first = nullptr;
    Vec2 best;
    for (SceneObject* o : DrawOrder())
      for (auto& c : o->components()) {
        auto* s = dynamic_cast<Selectable*>(c.get());
        if (!s || !c->IsLive() || !s->CanSelect()) continue;
        Vec2 at = c->rect().WorldRect().center();
        if (!first || at.y > best.y + 1 || (std::fabs(at.y - best.y) <= 1 && at.x < best.x)) {
          first = s;
          best = at;
        }
      }
    if (first) SetSelected(&first->selectableComponent());
    return;
  }
  Vec2 dir = std::fabs(axis.x) >= std::fabs(axis.y) ? Vec2{axis.x > 0 ? 1.f : -1.f, 0} : Vec2{0, axis.y > 0 ? 1.f : -1.f};
  Ref<Component>* explicitRef = dir.x > 0 ? &current->navigationRight
                                : dir.x < 0 ? &current->navigationLeft
                                : dir.y > 0 ? &current->navigationUp
                                            : &current->navigationDown;
  Selectable* next = nullptr;
  if (auto* c = explicitRef->get()) next = dynamic_cast<Selectable*>(c);
  if (!next) next = FindNeighbour(*current, dir);
  if (next) SetSelected(&next->selectableComponent());
}

}  // namespace engine
