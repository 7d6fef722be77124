/*
 * Implements the file interface over one growing heap buffer. Capacity is what is allocated and
 * length is what counts as content; Grow changes only the first, Resize both. Data enters by
 * Write, or by PrepareWrite and CommitWrite for callers that fill the buffer themselves, while
 * WriteTo and ReadFrom exchange bytes with another BaseFile. Bytes between length and capacity are
 * uninitialized, so code that extends the length over a gap has to zero it.
 */
#include "engine/core/files/MemoryFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

constexpr int32_t kInitialCapacity = 1024;
constexpr int32_t kReadFromChunk = 64 * 1024;

}  // namespace

// The file is open from construction on, with length 0 even when capacity is reserved.
MemoryFile::MemoryFile(int32_t reserve) {
  Open();
  // Capacity only: the reserved bytes are not written.
  if (reserve > 0) Grow(reserve);
}

MemoryFile::~MemoryFile() = default;

// Reopening an open file goes through Close and so discards its contents.
bool MemoryFile::Open() {
  if (open_) Close();
  position_ = 0;
  open_ = true;
  return true;
}

bool MemoryFile::Close() {
  if (!open_) {
    LogLine(LogLevel::Error) << "MemoryFile::Close"
                             << ": memory file is not opened!";
    return false;
  }
  buffer_.reset();
  capacity_ = 0;
  length_ = 0;
  position_ = 0;
  open_ = false;
  return true;
}

// Ensures capacity for size bytes, growing by half each time to keep repeated small writes cheap:
// from 1024, a request for 2000 goes to 1536 and then 2304. On failure the old buffer is left
// intact. On success it may have moved, so pointers into it become stale.
bool MemoryFile::Grow(int64_t size) {
  if (size < 0 || size > kMaxPosition) return false;
  if (capacity_ >= size) return true;
  int64_t capacity = capacity_ == 0 ? kInitialCapacity : capacity_;
  while (capacity < size) capacity += capacity / 2;
  // The growth steps can overshoot the int32_t range. Cutting back is still enough, because size
  // was checked against the same limit.
  capacity = std::min<int64_t>(capacity, kMaxPosition);
  if (allocations_ >= 4) {
    LogLine(LogLevel::Info) << "MemoryFile::SetSize"
                            << ": Allocating N" << allocations_ << ": " << length_ << " -> " << capacity;
  }
  // The nothrow form turns a failed allocation into a false result instead of an exception.
  std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]);
  if (!grown) {
    LogLine(LogLevel::Error) << "MemoryFile::SetSize"
                             << ": out of memory allocating " << capacity;
    return false;
  }
  ++allocations_;
  if (length_ > 0) std::memcpy(grown.get(), buffer_.get(), static_cast<size_t>(length_));
  buffer_ = std::move(grown);
  capacity_ = static_cast<int32_t>(capacity);
  return true;
}

// Added bytes read as zero; after shrinking, the position is pulled back to the new end.
bool MemoryFile::Resize(int64_t size) {
  if (!Grow(size)) return false;
  const auto length = static_cast<int32_t>(size);
  if (length > length_) std::memset(buffer_.get() + length_, 0, static_cast<size_t>(length - length_));
  length_ = length;
  if (position_ > length_) position_ = length_;
  return true;
}

// Gives room for count bytes at the position without changing length or position. The pointer
// holds only until the buffer next grows or closes, and the bytes count as content only after
// CommitWrite.
uint8_t* MemoryFile::PrepareWrite(int32_t count) {
  if (!open_ || count < 0 || !Grow(int64_t{position_} + count)) return nullptr;
  return buffer_.get() + position_;
}

void MemoryFile::CommitWrite(int32_t count) {
  // Never commits more than was allocated, even if the caller reports more than it prepared.
  count = std::min(count, capacity_ - position_);
  if (!open_ || count <= 0) return;
  // A seek may have gone past the end. With length 10 and position 20, bytes 10 to 19 were never
  // written and are zeroed here.
  if (position_ > length_) std::memset(buffer_.get() + length_, 0, static_cast<size_t>(position_ - length_));
  position_ += count;
  length_ = std::max(length_, position_);
}

void MemoryFile::SetSize(int32_t size) {
  if (size >= 0) Resize(size);
}

// Replaces the base size_, so the seeks and end checks in BaseFile work from length_.
int32_t MemoryFile::GetSize() { return length_; }

int32_t MemoryFile::Read(void* destination, int32_t count) {
  if (!open_) {
    LogLine(LogLevel::Error) << "MemoryFile::Read"
                             << ": memory file is not opened!";
    return 0;
  }
  if (count <= 0) return 0;
  if (int64_t{position_} + count > kMaxPosition) {
    readError_ = true;
    LogLine(LogLevel::Error) << "MemoryFile::Read"
                             << ": position out of range";
    return 0;
  }
  // A read across the end is cut to what is there and sets the error flag: with 10 bytes and
  // position 8, asking for 4 gives 2. Past the end, the count turns negative and the check below
  // returns 0.
  if (position_ + count > length_) {
    readError_ = true;
    LogLine(LogLevel::Error) << "MemoryFile::Read"
                             << ": reading data out of file bounds";
    count = length_ - position_;
  }
  if (count < 1) return 0;
  std::memcpy(destination, buffer_.get() + position_, static_cast<size_t>(count));
  position_ += count;
  return count;
}

int32_t MemoryFile::Write(const void* source, int32_t count) {
  if (!open_) {
    LogLine(LogLevel::Error) << "MemoryFile::Write"
                             << ": file is not opened!";
    return 0;
  }
  if (count <= 0) return 0;
  const int64_t end = int64_t{position_} + count;
  if (end > kMaxPosition) {
    LogLine(LogLevel::Error) << "MemoryFile::Write"
                             << ": position out of range";
    return 0;
  }
  // Extending first also zeroes any gap between the old end and the position, and a failed
  // allocation leaves the contents untouched.
  if (end > length_ && !Resize(end)) return 0;
  std::memcpy(buffer_.get() + position_, source, static_cast<size_t>(count));
  return BaseFile::Write(source, count);
}

int32_t MemoryFile::Seek(int32_t offset, int32_t origin) {
  if (!open_) {
    LogLine(LogLevel::Error) << "MemoryFile::Seek"
                             << ": file is not opened!";
    return 0;
  }
  return BaseFile::Seek(offset, origin);
}

int32_t MemoryFile::WriteTo(BaseFile& target) {
  if (length_ == 0) return 0;
  // Appends the whole content whatever this file's own position is; an offset of 0 from kSeekEnd
  // is the end itself.
  target.Seek(0, kSeekEnd);
  if (&target == this) {
    // Growing may move the buffer the bytes come from.
    const std::vector<uint8_t> copy(buffer_.get(), buffer_.get() + length_);
    return target.Write(copy.data(), static_cast<int32_t>(copy.size()));
  }
  return target.Write(buffer_.get(), length_);
}

// Copies up to count bytes from the source's position to this file's position in pieces of at most
// 64 KiB: 150000 bytes go as 65536, 65536 and 18928. A huge count therefore does not allocate a
// huge buffer up front.
void MemoryFile::ReadFrom(BaseFile& source, int32_t count) {
  if (count < 1) return;
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min(count, kReadFromChunk)));
  while (count > 0) {
    const int32_t wanted = std::min<int32_t>(count, static_cast<int32_t>(chunk.size()));
    const int32_t got = source.Read(chunk.data(), wanted);
    if (got <= 0) break;
    if (Write(chunk.data(), got) != got) break;
    count -= got;
    // A short read is taken as the end of the source, which saves another call. Callers learn how
    // much arrived from the change in position.
    if (got < wanted) break;
  }
}

}  // namespace qlx
