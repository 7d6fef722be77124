#pragma once

#include <cstdint>
#include <vector>

#include "client/net/GameServerInfo.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The game servers the account may enter, in the server's order.
class GameServerList {
 public:
  // uint16 count, then the servers. Reading stops at the first short read and answers false.
  bool Read(const IntrusivePtr<BaseFile>& file);
  void Clear() { servers_.clear(); }

  int32_t GetCount() const { return static_cast<int32_t>(servers_.size()); }
  // Null for an index outside the list.
  IntrusivePtr<GameServerInfo> GetAt(int32_t index) const;
  // The first server with the slot, or null.
  IntrusivePtr<GameServerInfo> FindBySlot(uint8_t slot) const;

 private:
  std::vector<IntrusivePtr<GameServerInfo>> servers_;
};

}  // namespace qlx
