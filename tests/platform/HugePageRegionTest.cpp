/*
 * Checks what a mapped region promises (alignment, zero fill, its full length) and which sizes
 * yield null instead of a region.
 */
#include "platform/HugePageRegion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using qlx::platform::kHugePageSize;
using qlx::platform::MapHugePageRegion;
using qlx::platform::UnmapHugePageRegion;

TEST(HugePageRegion, IsAlignedZeroedAndWritableToItsLastByte) {
  const size_t bytes = 2 * kHugePageSize;
  auto* region = static_cast<unsigned char*>(MapHugePageRegion(bytes));
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(region) % kHugePageSize, 0u);
  EXPECT_EQ(region[0], 0);
  EXPECT_EQ(region[bytes - 1], 0);
  // Filling the whole length touches both huge pages, so a mapping shorter than requested would
  // fault here.
  std::memset(region, 0xA5, bytes);
  EXPECT_EQ(region[bytes - 1], 0xA5);
  UnmapHugePageRegion(region, bytes);
}

TEST(HugePageRegion, RefusesSizesThatAreNotWholeHugePages) {
  EXPECT_EQ(MapHugePageRegion(0), nullptr);
  // The size is refused, not rounded up to two huge pages.
  EXPECT_EQ(MapHugePageRegion(kHugePageSize + 4096), nullptr);
  UnmapHugePageRegion(nullptr, kHugePageSize);  // nothing to unmap, no fault
}

}  // namespace
