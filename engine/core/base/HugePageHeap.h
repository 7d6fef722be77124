#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace qlx {

// Blocks of up to kMaxBlock bytes, aligned to kGranule, carved in allocation order from regions that the
// kernel backs with huge pages where it can. A walk that visits thousands of small objects in an order
// unrelated to their addresses then needs few address translations. A released block waits on the free
// list of its size for the next allocation of that size; regions go back to the system only with the heap.
class HugePageHeap {
 public:
  static constexpr size_t kGranule = 64;
  static constexpr size_t kMaxBlock = 1024;

  HugePageHeap() = default;
  HugePageHeap(const HugePageHeap&) = delete;
  HugePageHeap& operator=(const HugePageHeap&) = delete;
  // Unmaps every region: every block must have been released.
  ~HugePageHeap();

  // The heap of the process's scene objects: never destroyed, since objects may be released until the
  // process ends.
  static HugePageHeap& Process();
  // Whether a block of this size and alignment comes from a heap.
  static constexpr bool Serves(size_t size, size_t alignment) {
    return size > 0 && size <= kMaxBlock && alignment <= kGranule;
  }

  // A block for Serves sizes; throws std::bad_alloc when no region can be mapped.
  void* Allocate(size_t size);
  // Takes back a block of Allocate with the same size.
  void Release(void* block, size_t size);
  size_t GetRegionCount() const;

 private:
  // A free block holds the next free block of its size.
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kSizes = kMaxBlock / kGranule;

  mutable std::mutex mutex_;
  std::array<FreeBlock*, kSizes> free_{};
  std::vector<void*> regions_;
  std::byte* next_ = nullptr;  // the unused rest of the newest region
  std::byte* end_ = nullptr;
};

// Base of the classes whose objects the scene's walks visit by the thousand: their memory comes from the
// process's huge-page heap (other sizes and alignments, and builds under the address sanitizer, which
// checks every block itself, use the global operators).
class HugePageObject {
 public:
  static void* operator new(size_t size);
  static void* operator new(size_t size, std::align_val_t alignment);
  static void operator delete(void* block, size_t size);
  static void operator delete(void* block, size_t size, std::align_val_t alignment);
};

}  // namespace qlx
