#include "engine/core/xml/XMLBlockPool.h"

#include <utility>

#include "engine/core/base/Singleton.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace qlx {

namespace {

// A kept block is out of bounds for the address sanitizer until it is taken again, so that a view into a
// dead document still shows as an error.
void HideBlock([[maybe_unused]] std::byte* block) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(block, XMLBlockPool::kBlockSize);
#endif
}

void ShowBlock([[maybe_unused]] std::byte* block) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(block, XMLBlockPool::kBlockSize);
#endif
}

}  // namespace

XMLBlockPool::~XMLBlockPool() {
  for (std::unique_ptr<std::byte[]>& block : kept_) ShowBlock(block.get());
}

std::unique_ptr<std::byte[]> XMLBlockPool::Take() {
  if (!Singleton<XMLBlockPool>::IsDestroyed()) {
    XMLBlockPool& pool = Singleton<XMLBlockPool>::Instance();
    const std::lock_guard lock(pool.mutex_);
    if (!pool.kept_.empty()) {
      std::unique_ptr<std::byte[]> block = std::move(pool.kept_.back());
      pool.kept_.pop_back();
      ShowBlock(block.get());
      return block;
    }
  }
  return std::make_unique_for_overwrite<std::byte[]>(kBlockSize);
}

void XMLBlockPool::Give(std::unique_ptr<std::byte[]> block) {
  // Once the pool is gone (at exit), blocks are freed.
  if (!block || Singleton<XMLBlockPool>::IsDestroyed()) return;
  XMLBlockPool& pool = Singleton<XMLBlockPool>::Instance();
  const std::lock_guard lock(pool.mutex_);
  if (pool.kept_.size() >= kKeptBlocks) return;
  HideBlock(block.get());
  pool.kept_.push_back(std::move(block));
}

size_t XMLBlockPool::ClearForTest() {
  XMLBlockPool* pool = Singleton<XMLBlockPool>::Peek();
  if (pool == nullptr) return 0;
  const std::lock_guard lock(pool->mutex_);
  const size_t count = pool->kept_.size();
  for (std::unique_ptr<std::byte[]>& block : pool->kept_) ShowBlock(block.get());
  pool->kept_.clear();
  return count;
}

}  // namespace qlx
