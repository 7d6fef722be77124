#include "client/net/DatagramHeader.h"

#include "client/net/NetDatagram.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

BaseFile& operator>>(BaseFile& file, DatagramHeader& header) {
  return file >> header.signature >> header.flags >> header.length >> header.checksum;
}

BaseFile& operator<<(BaseFile& file, const NetDatagram& datagram) {
  file << datagram.signature << datagram.flags << datagram.length << datagram.checksum;
  datagram.payload->WriteTo(file);
  return file;
}

}  // namespace qlx
