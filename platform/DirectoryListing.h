#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx::platform {

enum class EntryKind { File, Folder, Link, Other };

struct DirectoryEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
  // For a link: whether it points at a regular file (a link to a folder is never entered).
  bool link_to_file = false;
};

// Lists a folder's entries (never "." and ".."), sorted byte-wise by name; links are reported as links.
// Answers 0, or the errno that stopped the listing (the entries read so far stay in `entries`).
int32_t ListDirectory(const std::string& folder, std::vector<DirectoryEntry>& entries);

}  // namespace qlx::platform
