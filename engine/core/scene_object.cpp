/*
 * Keeps the ownership tree of scene objects: a parent owns its children through unique_ptr while
 * parent_ points back up, so moving a node means handing that pointer from one vector to another.
 * Changes to the tree or to activity are reported to the runtime through NoteTreeChanged, and
 * those that can alter whether a branch is effectively active also call OnActiveChanged. Lookups
 * walk the live tree without a cache, and FindPath reads the same name[index] notation that Path
 * writes.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/ui_rect.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {
  // The rectangle is pushed directly instead of through Attach, so the runtime gets no attach
  // notice for it. rect_ is a raw pointer into components_ and relies on that entry staying there.
  auto r = std::make_unique<UiRect>();
  rect_ = r.get();
  r->owner_ = this;
  components_.push_back(std::move(r));
  runtime.NoteObjectCreated();
}

SceneObject::~SceneObject() {
  // Children first, then components, so nothing outlives what it points at.
  children_.clear();
  components_.clear();
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  runtime_->NoteTreeChanged();
  runtime_->OnActiveChanged(*this);
}

SceneObject& SceneObject::AddChild(std::string name) {
  auto child = std::make_unique<SceneObject>(*runtime_, std::move(name));
  child->parent_ = this;
  SceneObject& ref = *child;
  children_.push_back(std::move(child));
  runtime_->NoteTreeChanged();
  return ref;
}

void SceneObject::SetParent(SceneObject& newParent) {
  if (&newParent == parent_) {
    MoveLast();
    return;
  }
  if (newParent.IsDescendantOf(*this) || &newParent == this) {
    Log::Error("[SceneObject] Cannot move '" + name_ + "' under its own descendant");
    return;
  }
  if (!parent_) return;  // roots of scenes are not moved
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
  // Ownership has to leave the slot before the erase; otherwise erasing it would delete this
  // object in the middle of its own method.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = &newParent;
  newParent.children_.push_back(std::move(self));
  runtime_->NoteTreeChanged();
  // activeSelf_ is unchanged, but the new ancestors may be active where the old ones were not, so
  // effective activity can differ.
  runtime_->OnActiveChanged(*this);
}

int SceneObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  int current = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (index == current) return;
  auto self = std::move(s[current]);
  // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C and then
  // inserts at the end, giving B, C, A.
  s.erase(s.begin() + current);
  s.insert(s.begin() + index, std::move(self));
  runtime_->NoteTreeChanged();
}

void SceneObject::MoveLast() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    int wanted = 0;
    if (part.back() == ']') {
      size_t open = part.rfind('[');
      if (open == std::string_view::npos) return nullptr;
      std::string_view digits = part.substr(open + 1, part.size() - open - 2);
      auto res = std::from_chars(digits.data(), digits.data() + digits.size(), wanted);
      // "[x]" fails to parse, while "[-1]" parses and is turned away for being negative.
      if (res.ec != std::errc() || wanted < 0) return nullptr;
      part = part.substr(0, open);
    }
    const SceneObject* next = nullptr;
    int seen = 0;
    for (auto& c : current->children_) {
      if (c->name_ != part) continue;
      // Only siblings with the wanted name advance the count, so Button[2] is the third Button
      // however many other children stand between.
      if (seen++ == wanted) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

SceneObject* SceneObject::FindInSubtree(std::string_view name) const {
  if (name_ == name && !destroying_) return const_cast<SceneObject*>(this);
  for (auto& c : children_)
    if (auto* f = c->FindInSubtree(name)) return f;
  return nullptr;
}

SceneObject* SceneObject::FindTagInSubtree(std::string_view tag) const {
  if (tag_ == tag && !destroying_) return const_cast<SceneObject*>(this);
  for (auto& c : children_)
    if (auto* f = c->FindTagInSubtree(tag)) return f;
  return nullptr;
}

std::string SceneObject::Path() const {
  if (!parent_ || !parent_->parent_) return parent_ ? name_ : std::string();
  std::string base = parent_->Path();
  int index = 0, total = 0;
  // Among three Buttons the last gets index 2 and total 3, hence "Button[2]"; a name used once
  // keeps no suffix.
  for (auto& c : parent_->children_) {
    if (c->name_ != name_) continue;
    if (c.get() == this) index = total;
    ++total;
  }
  std::string part = name_;
  if (total > 1) part += "[" + std::to_string(index) + "]";
  return base.empty() ? part : base + "/" + part;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  runtime_->NoteTreeChanged();
  // Called last, when the owner is set and the list already holds the component.
  runtime_->OnComponentAttached(ref);
}

void SceneObject::RemoveDestroyedComponents() {
  // A UiRect is kept even when marked, because rect_ would dangle without it.
  std::erase_if(components_, [](auto& c) { return c->destroying_ && c.get() != nullptr && !dynamic_cast<UiRect*>(c.get()); });
  runtime_->NoteTreeChanged();
}

}  // namespace engine
