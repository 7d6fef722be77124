#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"

namespace qlx {

// The file interface every byte of the program passes through (disk files and memory files).
class BaseFile : public Counted {
 public:
  static constexpr int32_t kSeekCurrent = 0;
  static constexpr int32_t kSeekBegin = 1;
  static constexpr int32_t kSeekEnd = 2;
  // Seek's failure answer and the largest position a file can hold.
  static constexpr int32_t kMaxPosition = 2147483647;

  BaseFile() = default;
  ~BaseFile() override = default;
  BaseFile(const BaseFile&) = delete;
  BaseFile& operator=(const BaseFile&) = delete;

  virtual bool Close();
  // Advances the position by count; implementations call it with the count they really read.
  virtual int32_t Read(void* destination, int32_t count);
  // Advances the position by count and grows the size to the position.
  virtual int32_t Write(const void* source, int32_t count);
  // Origin kSeekCurrent: position + offset; kSeekEnd: size - offset; otherwise offset. Clamped to
  // [0, kMaxPosition].
  virtual int32_t Seek(int32_t offset, int32_t origin);
  virtual bool IsEof();
  virtual int32_t GetSize();
  virtual void SetSize(int32_t size);
  virtual std::u16string GetName();

  int32_t GetPosition() const { return position_; }
  bool IsOpen() const { return open_; }
  // Set when a read ran short; never cleared.
  bool HasReadError() const { return readError_; }
  void SetReadError() { readError_ = true; }

 protected:
  bool readError_ = false;
  int32_t position_ = 0;
  int32_t size_ = 0;
  bool open_ = false;
};

}  // namespace qlx
