/*
 * Looks sets up under the normalised path, so different spellings of one path share a set, while
 * the file itself is opened by the path as given.
 */
#include "engine/scene/repository/PackedNodeRepository.h"

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/scene/repository/PackedNodeSet.h"

namespace qlx {

// Defined here because destroying the map needs the complete PackedNodeSet, which the header only
// declares.
PackedNodeRepository::PackedNodeRepository() = default;
PackedNodeRepository::~PackedNodeRepository() = default;

IntrusivePtr<PackedNodeSet> PackedNodeRepository::GetNodeSet(const std::string& path, bool create) {
  if (path.empty()) return nullptr;
  const std::string key = NormalizeResourcePath(path);
  auto found = sets_.find(key);
  if (found != sets_.end()) return found->second;
  if (!create) return nullptr;
  auto set = MakeIntrusive<PackedNodeSet>();
  if (!set->LoadFile(path)) {
    LogLine(LogLevel::Error) << "Failed to load packed node from " << key;
    return nullptr;
  }
  sets_.emplace(key, set);
  return set;
}

}  // namespace qlx
