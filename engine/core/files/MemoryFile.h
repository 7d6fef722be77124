#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/files/BaseFile.h"

namespace qlx {

// A growable buffer in memory behind the file interface. Bytes between the old end and a write
// beyond it read as zeros.
class MemoryFile : public BaseFile {
 public:
  // Open and empty; a reserve allocates the buffer up front (capacity only, nothing is written).
  explicit MemoryFile(int32_t reserve = 0);
  ~MemoryFile() override;

  bool Close() override;
  int32_t Read(void* destination, int32_t count) override;
  int32_t Write(const void* source, int32_t count) override;
  int32_t Seek(int32_t offset, int32_t origin) override;
  int32_t GetSize() override;
  void SetSize(int32_t size) override;

  // Empties the file.
  virtual bool Open();
  // Appends the whole contents at the target's end; this file's position stays.
  virtual int32_t WriteTo(BaseFile& target);
  // Writes up to count bytes of the source at this file's position.
  virtual void ReadFrom(BaseFile& source, int32_t count);

  uint8_t* GetData() { return buffer_.get(); }
  const uint8_t* GetData() const { return buffer_.get(); }
  int32_t GetCapacity() const { return capacity_; }

  // Room for count bytes from the position on, for a producer that writes in place (then CommitWrite);
  // null when memory runs out or the end would pass kMaxPosition. The size does not change yet.
  uint8_t* PrepareWrite(int32_t count);
  // Takes count bytes written in place at the position as written: the position moves past them and
  // the size grows to it (a gap before the position reads as zeros).
  void CommitWrite(int32_t count);

 private:
  // Grows the capacity to at least size bytes, keeping the contents; false when memory runs out.
  bool Grow(int64_t size);
  // Grows the buffer to hold size bytes and sets the length; false (file unchanged) when memory runs out.
  bool Resize(int64_t size);

  std::unique_ptr<uint8_t[]> buffer_;
  int32_t length_ = 0;
  int32_t capacity_ = 0;
  int32_t allocations_ = 0;
};

}  // namespace qlx
