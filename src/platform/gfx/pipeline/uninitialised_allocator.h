#pragma once
// Allocates as std::allocator does, but growing a vector leaves the new elements default-initialised
// (for plain structs: unwritten) instead of zeroing them. For buffers refilled every frame whose every
// element is written before it is read: zeroing them first cost as much as a part of the work itself.
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace gfx::pipeline {

template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace gfx::pipeline
