/*
 * Keeps an object alive while at least one pointer holds it, by pairing each AddRef with one
 * Release. The count sits in the object, so a raw pointer to a held object can be wrapped again
 * and shares the same count.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace qlx {

// Shared pointer over an object that carries its own reference count (Counted).
template <typename T>
class IntrusivePtr {
 public:
  IntrusivePtr() = default;
  IntrusivePtr(std::nullptr_t) {}
  // A new object starts at count 0 and goes to 1 here. The last Release deletes it, so it must
  // come from new.
  IntrusivePtr(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  IntrusivePtr(const IntrusivePtr& other) : IntrusivePtr(other.object_) {}
  IntrusivePtr(IntrusivePtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename U>
  IntrusivePtr(const IntrusivePtr<U>& other) : IntrusivePtr(other.get()) {}
  ~IntrusivePtr() { reset(); }

  IntrusivePtr& operator=(const IntrusivePtr& other) {
    // The copy takes its reference before the old one is dropped, so self-assignment takes a count
    // of 1 to 2 and back, never to 0.
    IntrusivePtr(other).swap(*this);
    return *this;
  }
  IntrusivePtr& operator=(IntrusivePtr&& other) noexcept {
    IntrusivePtr(std::move(other)).swap(*this);
    return *this;
  }

  void reset() {
    // Emptied before Release, so a destructor that reaches back to this pointer finds null.
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }
  void swap(IntrusivePtr& other) noexcept { std::swap(object_, other.object_); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  bool operator!() const { return object_ == nullptr; }
  explicit operator bool() const { return object_ != nullptr; }

  template <typename U>
  bool operator==(const IntrusivePtr<U>& other) const {
    return object_ == other.get();
  }
  bool operator==(std::nullptr_t) const { return object_ == nullptr; }

 private:
  T* object_ = nullptr;
};

// Builds a new counted object and holds it.
template <typename T, typename... Args>
IntrusivePtr<T> MakeIntrusive(Args&&... args) {
  return IntrusivePtr<T>(new T(std::forward<Args>(args)...));
}

template <typename T, typename U>
IntrusivePtr<T> StaticPointerCast(const IntrusivePtr<U>& pointer) {
  return IntrusivePtr<T>(static_cast<T*>(pointer.get()));
}

// A failed cast gives an empty pointer; the source keeps its reference either way.
template <typename T, typename U>
IntrusivePtr<T> DynamicPointerCast(const IntrusivePtr<U>& pointer) {
  return IntrusivePtr<T>(dynamic_cast<T*>(pointer.get()));
}

}  // namespace qlx

template <typename T>
struct std::hash<qlx::IntrusivePtr<T>> {
  size_t operator()(const qlx::IntrusivePtr<T>& pointer) const { return std::hash<T*>()(pointer.get()); }
};
