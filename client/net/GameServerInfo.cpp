#include "client/net/GameServerInfo.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

bool GameServerInfo::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file) return false;
  BaseFile& in = *file;
  // The wire's int16 port is a port number: -25536 stands for 40000.
  in >> host >> port >> slot >> value >> name;
  return !in.HasReadError();
}

}  // namespace qlx
