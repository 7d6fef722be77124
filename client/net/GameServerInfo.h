#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// One game server of the authorization server's list.
class GameServerInfo : public Counted {
 public:
  // string host, int16 port (taken as unsigned), uint8 slot, int8, string name. False on a short read.
  bool Read(const IntrusivePtr<BaseFile>& file);

  std::string host;
  uint16_t port = 0;
  uint8_t slot = 0;  // the server's key
  int8_t value = 0;
  std::string name;  // shown in the server list
};

}  // namespace qlx
