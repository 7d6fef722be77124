#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/files/BaseFile.h"

namespace qlx::platform {
class FileHandle;
}

namespace qlx {

// A file on disk.
class File : public BaseFile {
 public:
  // Open's mode bits: none = read an existing file; kModeCreate = write, created or emptied;
  // kModeAppend = write, created when missing, contents kept (decides when both are set).
  static constexpr int32_t kModeRead = 0;
  static constexpr int32_t kModeCreate = 1;
  static constexpr int32_t kModeAppend = 2;

  File();
  ~File() override;

  bool Close() override;
  int32_t Read(void* destination, int32_t count) override;
  int32_t Write(const void* source, int32_t count) override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  std::u16string GetName() override;

  // Every "/" becomes "\"; a leading "\" means the data folder unless the path lies under a native root.
  virtual bool Open(const std::u16string& path, int32_t mode);

 private:
  std::u16string name_;
  std::unique_ptr<platform::FileHandle> handle_;
};

}  // namespace qlx
