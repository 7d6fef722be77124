/*
 * Serves small blocks first from the free list of their size step, then from the rest of the
 * newest region, and maps a new region when that is too short. The class operators send an object
 * here or to the global operators by its size and alignment, and delete must reach the same answer
 * as new did. One mutex guards the lists and the regions.
 */
#include "engine/core/base/HugePageHeap.h"

#include <cstddef>

#include "platform/HugePageRegion.h"

namespace qlx {

namespace {

constexpr size_t kRegionSize = platform::kHugePageSize;

// Rounds up to whole granules, counted from 0: 1 to 64 bytes give 0, 65 gives 1, 1024 gives 15.
// Size 0 would wrap round, so callers must exclude it.
constexpr size_t SizeIndex(size_t size) {
  return (size + HugePageHeap::kGranule - 1) / HugePageHeap::kGranule - 1;
}

// The address sanitizer keeps its own check of every block: the heap stands aside in such builds.
constexpr bool kHeapInUse =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

}  // namespace

HugePageHeap::~HugePageHeap() {
  for (void* region : regions_) platform::UnmapHugePageRegion(region, kRegionSize);
}

HugePageHeap& HugePageHeap::Process() {
  // Built in static storage and never destroyed: the last objects may go after static destruction began.
  alignas(HugePageHeap) static std::byte storage[sizeof(HugePageHeap)];
  static HugePageHeap* const heap = ::new (storage) HugePageHeap();
  return *heap;
}

void* HugePageHeap::Allocate(size_t size) {
  if (!Serves(size, kGranule)) throw std::bad_alloc();
  const size_t index = SizeIndex(size);
  const size_t bytes = (index + 1) * kGranule;
  const std::lock_guard lock(mutex_);
  if (FreeBlock* block = free_[index]) {
    free_[index] = block->next;
    return block;
  }
  // Both pointers start as null, so the first request finds 0 bytes left and maps a region.
  if (static_cast<size_t>(end_ - next_) < bytes) {
    // The rest of the old region (less than one block of this size) stays unused.
    void* region = platform::MapHugePageRegion(kRegionSize);
    if (region == nullptr) throw std::bad_alloc();
    regions_.push_back(region);
    next_ = static_cast<std::byte*>(region);
    end_ = next_ + kRegionSize;
  }
  void* block = next_;
  next_ += bytes;
  return block;
}

void HugePageHeap::Release(void* block, size_t size) {
  if (block == nullptr) return;
  // The size must fall in the same step as at allocation; otherwise a short block could later be
  // handed out for a longer request.
  const size_t index = SizeIndex(size);
  const std::lock_guard lock(mutex_);
  // The link overwrites the block's first bytes, so the object must already be destroyed.
  auto* free = static_cast<FreeBlock*>(block);
  free->next = free_[index];
  free_[index] = free;
}

size_t HugePageHeap::GetRegionCount() const {
  const std::lock_guard lock(mutex_);
  return regions_.size();
}

void* HugePageObject::operator new(size_t size) {
  if (kHeapInUse && HugePageHeap::Serves(size, alignof(std::max_align_t)))
    return HugePageHeap::Process().Allocate(size);
  return ::operator new(size);
}

void* HugePageObject::operator new(size_t size, std::align_val_t alignment) {
  if (kHeapInUse && HugePageHeap::Serves(size, static_cast<size_t>(alignment)))
    return HugePageHeap::Process().Allocate(size);
  return ::operator new(size, alignment);
}

void HugePageObject::operator delete(void* block, size_t size) {
  if (kHeapInUse && HugePageHeap::Serves(size, alignof(std::max_align_t))) {
    HugePageHeap::Process().Release(block, size);
    return;
  }
  ::operator delete(block, size);
}

void HugePageObject::operator delete(void* block, size_t size, std::align_val_t alignment) {
  if (kHeapInUse && HugePageHeap::Serves(size, static_cast<size_t>(alignment))) {
    HugePageHeap::Process().Release(block, size);
    return;
  }
  ::operator delete(block, size, alignment);
}

}  // namespace qlx
