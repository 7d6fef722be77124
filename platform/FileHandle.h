#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qlx::platform {

enum class FileOpenMode {
  ReadExisting,   // read only; the file must exist
  WriteTruncate,  // write; created when missing, emptied when present
  WriteKeep,      // write; created when missing, contents kept
};

enum class FileSeekOrigin { Begin, Current, End };

// An open regular file (UTF-8 path). Closed on destruction. Failing calls keep errno in LastError().
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens close-on-exec; new files get 0600. Anything but a regular file is refused.
  bool Open(const std::string& path, FileOpenMode mode);
  bool Close();
  bool IsOpen() const { return descriptor_ >= 0; }

  // Bytes read, 0 at the end, -1 on error.
  int64_t Read(void* destination, int64_t count);
  // Writes everything, looping over short writes; bytes written (less only on error).
  int64_t Write(const void* source, int64_t count);
  std::optional<int64_t> Seek(int64_t offset, FileSeekOrigin origin);
  std::optional<int64_t> Size();

  int LastError() const { return error_; }

 private:
  int descriptor_ = -1;
  int error_ = 0;
};

}  // namespace qlx::platform
