#include "tools/mkpaq/PackWriter.h"

#include <minizip/zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qlx::tools {

bool WritePack(const std::string& archive_path, const std::vector<PackFile>& files) {
  zipFile archive = zipOpen64(archive_path.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) return false;
  bool ok = true;
  for (const PackFile& file : files) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(archive, file.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, file.bytes.size() >= 0xFFFFFFFFull) != ZIP_OK ||
        zipWriteInFileInZip(archive, file.bytes.data(), unsigned(file.bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(archive) != ZIP_OK) {
      ok = false;
      break;
    }
  }
  return zipClose(archive, nullptr) == ZIP_OK && ok;
}

std::vector<PackFile> CollectFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<PackFile> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    std::ifstream stream(it->path(), std::ios::binary);
    PackFile file;
    file.name = it->path().lexically_relative(folder).generic_string();
    file.bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(), [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
  return files;
}

}  // namespace qlx::tools
