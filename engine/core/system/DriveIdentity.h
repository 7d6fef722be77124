#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// One disk drive as the machine identifier sees it; only the serial number enters the identifier.
struct DriveIdentity {
  int32_t position = 0;
  bool master = false;
  std::string model;     // at most 255 characters
  std::string serial;    // at most 255 characters
  std::string revision;  // at most 255 characters
};

}  // namespace qlx
