#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace qlx {

// Where an entry stands in a pack's zip directory, and its uncompressed size.
struct PackFileRecord {
  uint64_t number = 0;            // the entry's number in the central directory
  uint64_t directory_offset = 0;  // its offset in the central directory
  uint64_t size = 0;              // uncompressed size as the archive claims it
};

// One attached pack: its normalised path, password (empty = none) and file table.
struct ResourcePackEntry {
  std::string path;
  std::string password;
  std::unordered_map<std::string, PackFileRecord> files;
};

}  // namespace qlx
