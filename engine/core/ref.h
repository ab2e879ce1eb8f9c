#pragma once
// Handles between scene objects and components.
//
// A Ref<T> reads as null once its target has been destroyed, so game code can hold references
// to objects that may go away. When a template is copied, every Ref that points inside the
// template is re-pointed to the copy's own object or component (see RefMap).
#include <memory>
#include <unordered_map>

namespace engine {

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point at (scene objects and components).
class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  // A copy is a new object with a life of its own.
  Object(const Object&) : token_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { token_->alive = false; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// Original -> copy, filled while a subtree is copied.
class RefMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }
  Object* Find(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

  // Re-points each given Ref (or anything with a Remap(const RefMap&) member).
  template <typename... R>
  void Remap(R&... refs) const {
    (refs.Remap(*this), ...);
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Set(other.get());
  }

  T* get() const { return (ptr_ && token_ && token_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  void Set(T* target) {
    ptr_ = target;
    token_ = target ? static_cast<const Object*>(target)->lifeToken() : nullptr;
  }
  void Reset() { Set(nullptr); }

  // Points at the copy when the target was part of the copied subtree.
  void Remap(const RefMap& map) {
    if (!ptr_) return;
    if (Object* copy = map.Find(static_cast<const Object*>(ptr_))) Set(static_cast<T*>(copy));
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
