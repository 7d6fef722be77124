#pragma once

#include <map>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class PackedNodeSet;

// Packed node sets by normalised path, loaded on first request and kept.
class PackedNodeRepository : public Counted {
 public:
  PackedNodeRepository();
  ~PackedNodeRepository() override;

  // The cached set; without it and with create, the file is loaded (a failure is logged and not cached).
  IntrusivePtr<PackedNodeSet> GetNodeSet(const std::string& path, bool create);
  size_t GetSetCount() const { return sets_.size(); }

 private:
  std::map<std::string, IntrusivePtr<PackedNodeSet>> sets_;
};

}  // namespace qlx
