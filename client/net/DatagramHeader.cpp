/*
 * Converts the datagram header between its 8 wire bytes and the struct, from a stream or a raw
 * buffer, and writes whole datagrams.
 */
#include "client/net/DatagramHeader.h"

#include "client/net/NetDatagram.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

BaseFile& operator>>(BaseFile& file, DatagramHeader& header) {
  return file >> header.signature >> header.flags >> header.length >> header.checksum;
}

DatagramHeader ReadDatagramHeader(const uint8_t* bytes) {
  DatagramHeader header;
  header.signature = bytes[0];
  header.flags = bytes[1];
  // Joined low byte first, so 2C 01 00 00 gives 300. Unsigned operands keep the shift by 24 from
  // overflowing a signed int.
  header.length = static_cast<int32_t>(uint32_t{bytes[2]} | uint32_t{bytes[3]} << 8 |
                                       uint32_t{bytes[4]} << 16 | uint32_t{bytes[5]} << 24);
  header.checksum = static_cast<uint16_t>(bytes[6] | bytes[7] << 8);
  return header;
}

BaseFile& operator<<(BaseFile& file, const NetDatagram& datagram) {
  file << datagram.signature << datagram.flags << datagram.length << datagram.checksum;
  datagram.payload->WriteTo(file);
  return file;
}

}  // namespace qlx
