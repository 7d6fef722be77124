#pragma once

#include <cstddef>

namespace qlx::platform {

// The size and alignment of a huge page, and of the regions below.
inline constexpr size_t kHugePageSize = size_t{2} * 1024 * 1024;

// Maps `bytes` (a positive multiple of kHugePageSize) of zeroed, private memory aligned to kHugePageSize
// and asks the kernel to back it with huge pages where it can (without them it is still usable memory);
// null when it cannot be mapped.
void* MapHugePageRegion(size_t bytes);
// Returns a region of MapHugePageRegion to the system.
void UnmapHugePageRegion(void* region, size_t bytes);

}  // namespace qlx::platform
