#include "engine/core/base/HugePageHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

using qlx::HugePageHeap;
using qlx::HugePageObject;

bool Aligned(const void* block) { return reinterpret_cast<uintptr_t>(block) % HugePageHeap::kGranule == 0; }

TEST(HugePageHeap, ServesSmallBlocksUpToTheGranuleAlignment) {
  struct Case {
    size_t size;
    size_t alignment;
    bool served;
  };
  for (const Case& c : {Case{1, 8, true}, Case{64, 64, true}, Case{384, 64, true}, Case{1024, 16, true},
                        Case{0, 8, false}, Case{1025, 8, false}, Case{64, 128, false}}) {
    EXPECT_EQ(HugePageHeap::Serves(c.size, c.alignment), c.served) << c.size << " / " << c.alignment;
  }
  HugePageHeap heap;
  EXPECT_THROW(heap.Allocate(0), std::bad_alloc);
  EXPECT_THROW(heap.Allocate(HugePageHeap::kMaxBlock + 1), std::bad_alloc);
  EXPECT_EQ(heap.GetRegionCount(), 0u);
}

// Blocks of mixed sizes over several regions: each aligned, each keeping what was written into it.
TEST(HugePageHeap, BlocksOfMixedSizesNeverOverlap) {
  HugePageHeap heap;
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  size_t total = 0;
  for (size_t i = 0; total < 5 * 1024 * 1024; ++i) {
    const size_t size = 1 + (i * 193) % HugePageHeap::kMaxBlock;
    auto* block = static_cast<unsigned char*>(heap.Allocate(size));
    ASSERT_TRUE(Aligned(block)) << i;
    std::memset(block, static_cast<int>(i & 0xFF), size);
    blocks.emplace_back(block, size);
    total += size;
  }
  EXPECT_GE(heap.GetRegionCount(), 3u);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto [block, size] = blocks[i];
    ASSERT_EQ(block[0], i & 0xFF) << i;
    ASSERT_EQ(block[size - 1], i & 0xFF) << i;
  }
  for (const auto& [block, size] : blocks) heap.Release(block, size);
}

TEST(HugePageHeap, AReleasedBlockServesTheNextAllocationOfItsSizeOnly) {
  HugePageHeap heap;
  void* a = heap.Allocate(300);  // a 320-byte block
  void* b = heap.Allocate(40);
  heap.Release(a, 300);
  void* other = heap.Allocate(500);
  EXPECT_NE(other, a);
  EXPECT_EQ(heap.Allocate(257), a);  // the same 320-byte size
  heap.Release(b, 40);
  EXPECT_EQ(heap.Allocate(64), b);
  EXPECT_EQ(heap.GetRegionCount(), 1u);
}

class Base : public HugePageObject {
 public:
  virtual ~Base() = default;
};

class alignas(64) Derived : public Base {
 public:
  explicit Derived(int32_t value) { data[0] = value; }
  int32_t data[60] = {};
};

class Large : public Base {
 public:
  unsigned char data[4096] = {};
};

// Deleting through the base gives the object's own size back, so that the next object of that class
// takes the same block.
TEST(HugePageObject, ObjectsGoBackByTheirOwnSize) {
  std::unique_ptr<Base> first = std::make_unique<Derived>(7);
  EXPECT_TRUE(Aligned(first.get()));
  void* const address = first.get();
  first.reset();
  std::unique_ptr<Base> second = std::make_unique<Derived>(8);
  EXPECT_EQ(static_cast<Derived*>(second.get())->data[0], 8);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(second.get(), address);
#else
  (void)address;  // the sanitizer's own allocator serves these builds
#endif
  // Blocks too large for the heap come from the global operators.
  auto large = std::make_unique<Large>();
  large->data[4095] = 1;
  EXPECT_EQ(large->data[4095], 1);
}

}  // namespace
