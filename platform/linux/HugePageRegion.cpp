#include "platform/HugePageRegion.h"

#include <sys/mman.h>

#include <cstdint>

namespace qlx::platform {

void* MapHugePageRegion(size_t bytes) {
  if (bytes == 0 || bytes % kHugePageSize != 0) return nullptr;
  // One huge page more than asked, so that an aligned start lies within; the ends outside go back.
  const size_t mapped = bytes + kHugePageSize;
  void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHugePageSize - 1) & ~(uintptr_t{kHugePageSize} - 1);
  const size_t head = aligned - start;
  const size_t tail = mapped - head - bytes;
  if (head > 0) ::munmap(raw, head);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  auto* region = reinterpret_cast<void*>(aligned);
  // Advice only: a kernel without transparent huge pages keeps small pages.
  ::madvise(region, bytes, MADV_HUGEPAGE);
  return region;
}

void UnmapHugePageRegion(void* region, size_t bytes) {
  if (region != nullptr && bytes > 0) ::munmap(region, bytes);
}

}  // namespace qlx::platform
