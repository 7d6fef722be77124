/*
 * Fills the list of game servers from a counted record stream and looks servers up by position or
 * slot.
 */
#include "client/net/GameServerList.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

bool GameServerList::Read(const IntrusivePtr<BaseFile>& file) {
  servers_.clear();
  if (!file) return false;
  uint16_t count = 0;
  *file >> count;
  if (file->HasReadError()) return false;
  for (uint16_t i = 0; i < count; ++i) {
    auto server = MakeIntrusive<GameServerInfo>();
    // The servers read before the short one stay in the list: when the third of 5 fails, two
    // remain.
    if (!server->Read(file)) return false;
    servers_.push_back(std::move(server));
  }
  return true;
}

IntrusivePtr<GameServerInfo> GameServerList::GetAt(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return servers_[static_cast<size_t>(index)];
}

IntrusivePtr<GameServerInfo> GameServerList::FindBySlot(uint8_t slot) const {
  for (const auto& server : servers_) {
    if (server->slot == slot) return server;
  }
  return nullptr;
}

}  // namespace qlx
