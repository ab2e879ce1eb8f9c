#pragma once
// A node of the scene tree: a name, a tag, an active flag, a parent, ordered children and
// components. Every object carries a UiRect (its rectangle in the parent's space) as its first
// component; everything else is added.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Runtime;
class UiRect;

class SceneObject : public Object {
 public:
  SceneObject(Runtime& runtime, std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Runtime& runtime() const { return *runtime_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // --- Activity ------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // True once Destroy was called on this object or one of its parents.
  bool IsDestroying() const { return destroying_; }

  // --- Tree ----------------------------------------------------------------------------
  SceneObject* parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  // Creates a child at the end of the children.
  SceneObject& AddChild(std::string name);
  // Moves this object under `newParent` (at the end); null is not allowed, use the scene root.
  void SetParent(SceneObject& newParent);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void MoveFirst() { SetSiblingIndex(0); }
  void MoveLast();
  bool IsDescendantOf(const SceneObject& ancestor) const;

  // First direct child with that name.
  SceneObject* FindChild(std::string_view name) const;
  // Path below this object: "LettersGrid/Letter", "Panel/Button[2]" (the third child named
  // Button). Empty path returns this object.
  SceneObject* FindPath(std::string_view path) const;
  // Depth-first search of the subtree (this object included) by name or tag.
  SceneObject* FindInSubtree(std::string_view name) const;
  SceneObject* FindTagInSubtree(std::string_view tag) const;
  // Path of this object from its scene root, with [i] indices where names repeat.
  std::string Path() const;

  // --- Components ----------------------------------------------------------------------
  UiRect& rect() const { return *rect_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    return out;
  }
  // Searches this object and its descendants (inactive ones included when asked).
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Runtime;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void RemoveDestroyedComponents();

  Runtime* runtime_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool persistent_ = false;  // kept alive across scene loads
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  UiRect* rect_ = nullptr;
};

}  // namespace engine
