#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace qlx {

// Arena blocks of one size kept between documents, so that a new tree is built in memory an earlier one
// released rather than in fresh pages the system maps again. Keeps at most kKeptBlocks (32 MiB); the
// kept list is guarded by a lock. Once the pool is destroyed (at exit), blocks come from and go to the
// heap.
class XMLBlockPool {
 public:
  static constexpr size_t kBlockSize = 64 * 1024;
  static constexpr size_t kKeptBlocks = 512;

  // A block of kBlockSize bytes, kept or new.
  static std::unique_ptr<std::byte[]> Take();
  // Keeps a block of kBlockSize bytes for a later Take, or frees it when enough are kept.
  static void Give(std::unique_ptr<std::byte[]> block);
  // Frees every kept block and answers how many there were (tests).
  static size_t ClearForTest();

  ~XMLBlockPool();

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<std::byte[]>> kept_;
};

}  // namespace qlx
