#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files/ResourcePackEntry.h"

namespace qlx {

// The engine's attached packs, in attach order, and the lookup of whole resources in plain files and packs.
class ResourcePackTable {
 public:
  // Resources larger than this come from outside data and are refused rather than allocated.
  static constexpr uint64_t kMaxResourceSize = 256ull * 1024 * 1024;

  bool AttachPack(const std::string& pack_path, const std::string& password);
  // The whole resource: the plain file first, then the packs in attach order; none on failure.
  std::optional<std::vector<uint8_t>> Load(const std::string& resource_path) const;

  const std::vector<ResourcePackEntry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  enum class PackResult { NotFound, Loaded, Failed };
  PackResult LoadFromPacks(const std::string& normalized, std::vector<uint8_t>& bytes) const;

  std::vector<ResourcePackEntry> entries_;
};

}  // namespace qlx
