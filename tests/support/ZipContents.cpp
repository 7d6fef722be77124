/*
 * Reads a whole zip archive into memory through minizip, so that tests can check names, contents
 * and header fields. It walks the entries in order, copying the header fields first and then
 * unpacking the data in chunks.
 */
#include "tests/support/ZipContents.h"

#include <minizip/unzip.h>

namespace qlx::test {

std::vector<ZipEntryRead> ReadZipEntries(const std::filesystem::path& archive) {
  std::vector<ZipEntryRead> entries;
  unzFile zip = unzOpen64(archive.c_str());
  if (zip == nullptr) return entries;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[1024] = {};
    // An unreadable header ends the walk, and the entries read so far are returned.
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) break;
    ZipEntryRead entry;
    entry.name = name;
    entry.method = static_cast<uint16_t>(info.compression_method);
    entry.flags = static_cast<uint16_t>(info.flag);
    entry.date.tm_sec = static_cast<int>(info.tmu_date.tm_sec);
    entry.date.tm_min = static_cast<int>(info.tmu_date.tm_min);
    entry.date.tm_hour = static_cast<int>(info.tmu_date.tm_hour);
    entry.date.tm_mday = static_cast<int>(info.tmu_date.tm_mday);
    entry.date.tm_mon = static_cast<int>(info.tmu_date.tm_mon);
    entry.date.tm_year = static_cast<int>(info.tmu_date.tm_year);
    // An entry that cannot be opened is still listed, with empty bytes.
    if (unzOpenCurrentFile(zip) == UNZ_OK) {
      char chunk[65536];
      // Zero marks the end of the data and a negative value an error; both stop the loop and keep
      // what was unpacked.
      int got;
      while ((got = unzReadCurrentFile(zip, chunk, sizeof(chunk))) > 0) entry.bytes.append(chunk, got);
      unzCloseCurrentFile(zip);
    }
    entries.push_back(std::move(entry));
  }
  unzClose(zip);
  return entries;
}

}  // namespace qlx::test
