#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/crash/ZipArchiveEntry.h"

namespace qlx {

// Writes a zip of files on disk, ordered by their lower-cased source paths, each stored under its bare file
// name, deflated at the highest level.
class ZipArchive {
 public:
  // What ZipIt did: whether the archive was written and the sources it holds, in order.
  struct Outcome {
    bool written = false;
    std::vector<std::u16string> stored;
  };

  explicit ZipArchive(std::u16string archive_path);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // False for an empty source and for one whose lower-cased path is already an entry.
  bool AddFile(const std::u16string& source, const std::u16string& name);
  // Writes the archive (created 0600); nothing when there are no entries. A source that cannot be read is
  // logged and left out.
  Outcome ZipIt();

 private:
  std::map<std::u16string, ZipArchiveEntry> entries_;
  std::string archivePath_;
};

}  // namespace qlx
