#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

#include "engine/core/base/Counted.h"

namespace qlx {

// The memory of one parsed document's elements and of their child and attribute lists: handed out in
// blocks, never given back one by one. Every element taken from it holds a reference, so the arena dies
// with the last of them.
class XMLArena : public Counted, public std::pmr::memory_resource {
 public:
  XMLArena() = default;
  ~XMLArena() override;

  // size bytes aligned for any object; throws std::bad_alloc like operator new.
  void* Allocate(size_t size);

 private:
  void* do_allocate(size_t bytes, size_t alignment) override;
  void do_deallocate(void*, size_t, size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  static constexpr size_t kBlockSize = 64 * 1024;

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
};

}  // namespace qlx
