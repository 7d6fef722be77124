/*
 * Keeps the position and size for the file classes without moving a byte: the buffer arguments of
 * Read and Write are ignored. The size is reached through the virtual GetSize and SetSize, so a
 * class with its own length still gets correct seeks and end checks.
 */
#include "engine/core/files/BaseFile.h"

#include <algorithm>

namespace qlx {

namespace {

// Takes 64 bits so that callers can add before the clamp: 2147483000 + 1000 would overflow
// int32_t, but here it ends at 2147483647.
int32_t ClampPosition(int64_t position) {
  return static_cast<int32_t>(std::clamp<int64_t>(position, 0, BaseFile::kMaxPosition));
}

}  // namespace

bool BaseFile::Close() { return false; }

int32_t BaseFile::Read(void*, int32_t count) {
  position_ = ClampPosition(int64_t{position_} + count);
  return count;
}

int32_t BaseFile::Write(const void*, int32_t count) {
  position_ = ClampPosition(int64_t{position_} + count);
  if (GetSize() < position_) SetSize(position_);
  return count;
}

int32_t BaseFile::Seek(int32_t offset, int32_t origin) {
  int64_t target = offset;
  if (origin == kSeekCurrent) {
    target = int64_t{position_} + offset;
  } else if (origin == kSeekEnd) {
    target = int64_t{GetSize()} - offset;
  }
  position_ = ClampPosition(target);
  return position_;
}

bool BaseFile::IsEof() { return position_ == GetSize(); }

int32_t BaseFile::GetSize() { return size_; }

void BaseFile::SetSize(int32_t size) { size_ = size; }

std::u16string BaseFile::GetName() { return std::u16string(); }

}  // namespace qlx
