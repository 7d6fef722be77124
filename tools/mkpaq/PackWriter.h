#pragma once

#include <string>
#include <vector>

namespace qlx::tools {

struct PackFile {
  std::string name;  // entry name, "/" separated
  std::string bytes;
};

// Writes a zip archive of deflated entries, in the given order; false on any failure.
bool WritePack(const std::string& archive_path, const std::vector<PackFile>& files);

// Every regular file below folder, sorted, with its path relative to folder.
std::vector<PackFile> CollectFolder(const std::string& folder);

}  // namespace qlx::tools
