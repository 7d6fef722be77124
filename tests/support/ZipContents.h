#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace qlx::test {

// One entry of a zip as unzip reads it back.
struct ZipEntryRead {
  std::string name;
  std::string bytes;
  uint16_t method = 0;
  uint16_t flags = 0;  // general purpose bits; 2 marks maximum deflate
  std::tm date{};      // the entry's stored local time (tm_year as the full year)
};

// Every entry in the archive's order; empty when it cannot be opened.
std::vector<ZipEntryRead> ReadZipEntries(const std::filesystem::path& archive);

}  // namespace qlx::test
