#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/base/Counted.h"

namespace qlx {

// The memory of one parsed document's elements: handed out in blocks, never given back one by one.
// Every element taken from it holds a reference, so the arena dies with the last of them.
class XMLArena : public Counted {
 public:
  XMLArena() = default;
  ~XMLArena() override;

  // size bytes aligned for any object; throws std::bad_alloc like operator new.
  void* Allocate(size_t size);

 private:
  static constexpr size_t kBlockSize = 64 * 1024;

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
};

}  // namespace qlx
