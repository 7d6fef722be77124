#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qlx::testpeer {

// One datagram as the peer received it: the wire header before unpacking, then the unpacked content.
struct JournalEntry {
  std::string listener;
  int32_t connection = 0;
  uint8_t wireFlags = 0;
  int32_t length = 0;
  uint16_t checksum = 0;
  bool keepAlive = false;
  std::optional<uint16_t> id;  // the first uint16 of the payload; none under 2 bytes
  std::string bodyHex;         // the payload after the id, "0A FF ..."
  int32_t error = 0;           // non-zero: the cut failed with this result and the connection closed

  // The id in decimal, or "none".
  std::string IdText() const { return id ? std::to_string(*id) : std::string("none"); }
};

}  // namespace qlx::testpeer
