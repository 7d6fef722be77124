/*
 * Packs a folder into a zip archive in two steps that share a list of files held in memory.
 * CollectFolder reads the contents and sorts them by name, and WritePack stores them in the order
 * it receives.
 */
#include "tools/mkpaq/PackWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/crash/ZipWriter.h"

namespace qlx::tools {

namespace {

// zlib's default compression level.
constexpr int kDefaultLevel = -1;

}  // namespace

bool WritePack(const std::string& archive_path, const std::vector<PackFile>& files) {
  ZipWriter archive(archive_path);
  if (!archive.IsOpen()) return false;
  for (const PackFile& file : files) {
    // The last argument turns true at 0xFFFFFFFF bytes, since that value in a zip size field is
    // itself the ZIP64 marker.
    if (!archive.OpenEntry(file.name, nullptr, kDefaultLevel, file.bytes.size() >= 0xFFFFFFFFull) ||
        !archive.Write(file.bytes.data(), file.bytes.size()) || !archive.CloseEntry()) {
      archive.Close();
      return false;
    }
  }
  return archive.Close();
}

std::vector<PackFile> CollectFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<PackFile> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    std::ifstream stream(it->path(), std::ios::binary);
    PackFile file;
    // The generic form uses "/" on every platform.
    file.name = it->path().lexically_relative(folder).generic_string();
    file.bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    files.push_back(std::move(file));
  }
  // Directory iteration has no specified order; sorting makes the entry order repeatable.
  std::sort(files.begin(), files.end(), [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
  return files;
}

}  // namespace qlx::tools
