#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/xml/XMLBlockPool.h"

namespace qlx {

// The memory of one parsed document's elements, their child and attribute lists and their strings (or the
// strings of one element built by code): handed out in blocks, never given back one by one. Every element
// taken from it holds a reference, so the arena dies with the last of them.
class XMLArena : public Counted {
 public:
  // Blocks of this size come from and go back to the XMLBlockPool.
  static constexpr size_t kBlockSize = XMLBlockPool::kBlockSize;

  // Blocks start at firstBlock bytes and double up to kBlockSize (a larger request gets a block of its own
  // size).
  explicit XMLArena(size_t firstBlock = kBlockSize) : nextBlock_(firstBlock) {}
  ~XMLArena() override;

  // size bytes aligned for any object; throws std::bad_alloc like operator new.
  void* Allocate(size_t size);
  // The same from blocks of their own, so that what a teardown walks (elements and their child lists)
  // lies close together.
  void* AllocateNode(size_t size);
  // A copy of the text, followed by a NUL, that lives as long as the arena.
  std::string_view Store(std::string_view text);
  // The same for a NUL-terminated text. Short texts (most names and values) are copied while their end
  // is looked for.
  std::string_view Store(const char* text) {
    char* copy = reinterpret_cast<char*>(next_);
    for (size_t i = 0; i < left_; ++i) {
      if ((copy[i] = text[i]) == '\0') {
        next_ += i + 1;
        left_ -= i + 1;
        return std::string_view(copy, i);
      }
    }
    return Store(std::string_view(text));
  }
  // The two texts one after the other, followed by a NUL.
  std::string_view Store(std::string_view first, std::string_view second);

 private:
  // Room for size bytes at next_, in a new block when the current one has less.
  void Reserve(size_t size) {
    if (size > left_) Grow(size);
  }
  void Grow(size_t size);
  // A new block of size bytes, kept until the arena dies.
  std::byte* NewBlock(size_t size);

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::vector<std::unique_ptr<std::byte[]>> pooled_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
  std::byte* nextNode_ = nullptr;
  size_t nodesLeft_ = 0;
  size_t nextBlock_;
};

}  // namespace qlx
