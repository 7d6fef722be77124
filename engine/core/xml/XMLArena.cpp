#include "engine/core/xml/XMLArena.h"

#include <algorithm>
#include <new>

namespace qlx {

XMLArena::~XMLArena() = default;

void* XMLArena::Allocate(size_t size) {
  constexpr size_t kAlign = alignof(std::max_align_t);
  size = (size + kAlign - 1) / kAlign * kAlign;
  if (size > left_) {
    const size_t block = std::max(size, kBlockSize);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block));
    next_ = blocks_.back().get();
    left_ = block;
  }
  void* memory = next_;
  next_ += size;
  left_ -= size;
  return memory;
}

void* XMLArena::do_allocate(size_t bytes, size_t alignment) {
  if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
  return Allocate(bytes);
}

}  // namespace qlx
