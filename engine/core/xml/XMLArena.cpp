/*
 * Hands out memory for XML data by moving cursors through blocks, and gives it back only as a
 * whole. Allocate and Store share one cursor, while AllocateNode has its own and so stays aligned
 * whatever the strings do. Blocks of exactly kBlockSize are borrowed from XMLBlockPool and
 * returned by the destructor.
 */
#include "engine/core/xml/XMLArena.h"

#include <algorithm>
#include <new>

namespace qlx {

XMLArena::~XMLArena() {
  for (std::unique_ptr<std::byte[]>& block : pooled_) XMLBlockPool::Give(std::move(block));
}

std::byte* XMLArena::NewBlock(size_t size) {
  if (size == kBlockSize) {
    pooled_.push_back(XMLBlockPool::Take());
    return pooled_.back().get();
  }
  blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
  return blocks_.back().get();
}

void XMLArena::Grow(size_t size) {
  const size_t block = std::max(size, nextBlock_);
  // Later blocks double in size up to kBlockSize; a bigger request still gets a block that fits
  // it.
  nextBlock_ = std::min(nextBlock_ * 2, kBlockSize);
  next_ = NewBlock(block);
  left_ = block;
}

void* XMLArena::Allocate(size_t size) {
  constexpr size_t kAlign = alignof(std::max_align_t);
  // Strings leave the cursor unaligned; blocks start aligned.
  const size_t pad = (kAlign - reinterpret_cast<uintptr_t>(next_) % kAlign) % kAlign;
  // With 16-byte alignment, an address ending in 0x3 needs a pad of 13. A new block needs none.
  if (size + pad > left_) {
    Grow(size);
  } else {
    next_ += pad;
    left_ -= pad;
  }
  void* memory = next_;
  next_ += size;
  left_ -= size;
  return memory;
}

void* XMLArena::AllocateNode(size_t size) {
  constexpr size_t kAlign = alignof(std::max_align_t);
  // Sizes rounded up keep the cursor aligned.
  size = (size + kAlign - 1) / kAlign * kAlign;
  // A new block replaces the current one, whose remaining bytes are not handed out again.
  if (size > nodesLeft_) {
    const size_t block = std::max(size, kBlockSize);
    nextNode_ = NewBlock(block);
    nodesLeft_ = block;
  }
  void* memory = nextNode_;
  nextNode_ += size;
  nodesLeft_ -= size;
  return memory;
}

std::string_view XMLArena::Store(std::string_view text) { return Store(text, std::string_view()); }

std::string_view XMLArena::Store(std::string_view first, std::string_view second) {
  const size_t length = first.size() + second.size();
  // The extra byte is for the terminator, which the returned view does not count.
  Reserve(length + 1);
  char* copy = reinterpret_cast<char*>(next_);
  if (!first.empty()) std::memcpy(copy, first.data(), first.size());
  if (!second.empty()) std::memcpy(copy + first.size(), second.data(), second.size());
  copy[length] = '\0';
  next_ += length + 1;
  left_ -= length + 1;
  return std::string_view(copy, length);
}

}  // namespace qlx
