#pragma once

#include <cstdint>

namespace qlx {

class BaseFile;
class NetDatagram;

// The 8-byte wire header: signature, flags, payload length, checksum (little-endian, no padding).
struct DatagramHeader {
  uint8_t signature = 0;
  uint8_t flags = 0;
  int32_t length = 0;
  uint16_t checksum = 0;
};

BaseFile& operator>>(BaseFile& file, DatagramHeader& header);
// The header in the first 8 of bytes, as operator>> reads it.
DatagramHeader ReadDatagramHeader(const uint8_t* bytes);
// Writes the header fields and then appends the whole payload.
BaseFile& operator<<(BaseFile& file, const NetDatagram& datagram);

}  // namespace qlx
