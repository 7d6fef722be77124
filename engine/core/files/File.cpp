/*
 * Implements the file interface over a platform file handle. Open normalizes the path, opens the
 * handle and records the size; Read, Write and Seek then act on the handle first and pass the
 * outcome to BaseFile, which moves the tracked position. That position and the system's pointer
 * have to stay equal, so the handle must not be moved elsewhere. Calls on a closed file are logged
 * and move nothing.
 */
#include "engine/core/files/File.h"

#include <algorithm>
#include <cerrno>

#include "engine/core/files/DataFolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/Win32Error.h"
#include "engine/core/text/TextConversion.h"
#include "platform/FileHandle.h"
#include "platform/NativePath.h"

namespace qlx {

namespace {

// Append is tested before create, so with both bits set the contents are kept.
platform::FileOpenMode ModeFor(int32_t mode) {
  if (mode & File::kModeAppend) return platform::FileOpenMode::WriteKeep;
  if (mode & File::kModeCreate) return platform::FileOpenMode::WriteTruncate;
  return platform::FileOpenMode::ReadExisting;
}

std::u16string Quoted(const std::u16string& name) { return u"\"" + name + u"\""; }

}  // namespace

File::File() : handle_(std::make_unique<platform::FileHandle>()) {}

File::~File() {
  // Closes the handle directly, so a failure during destruction is not logged.
  if (open_) handle_->Close();
}

bool File::Open(const std::u16string& path, int32_t mode) {
  if (open_) Close();
  name_ = path;
  std::replace(name_.begin(), name_.end(), u'/', u'\\');
  // A rooted path is moved under the data folder: "/maps/a.bin" becomes "\maps\a.bin" and then
  // "data\maps\a.bin". The native test looks at the path as passed in, before its slashes were
  // replaced.
  if (!name_.empty() && name_.front() == u'\\' && !platform::IsNativePath(WideToUtf8(path))) {
    name_ = WidenString(kDataFolderName) + name_;
  }
  const std::string native = platform::NativePath(WideToUtf8(name_));

  bool opened = handle_->Open(native, ModeFor(mode));
  // The mode that keeps contents goes first so that an existing file is not emptied; this second
  // try is what creates a missing one.
  if (!opened && (mode & kModeAppend)) opened = handle_->Open(native, platform::FileOpenMode::WriteTruncate);
  if (!opened) {
    LogLine(LogLevel::Error) << "Unable to open file " << Quoted(name_) << " "
                             << Win32Error(handle_->LastError());
    return false;
  }
  const std::optional<int64_t> size = handle_->Size();
  // Positions are int32_t, so a file above 2147483647 bytes is refused with EFBIG. The handle must
  // be closed here because open_ is still false and the destructor would skip it.
  if (!size || *size > kMaxPosition) {
    LogLine(LogLevel::Error) << "GetFileSize failed. " << Win32Error(size ? EFBIG : handle_->LastError());
    handle_->Close();
    return false;
  }
  size_ = static_cast<int32_t>(*size);
  // Zero in append mode too: the tracked position starts at the beginning, not at the end of the
  // kept contents.
  position_ = 0;
  open_ = true;
  return true;
}

bool File::Close() {
  if (open_) {
    // Cleared before the handle is closed, so a failed close is reported once and not tried again
    // by the destructor.
    open_ = false;
    if (handle_->Close()) return true;
  }
  LogLine(LogLevel::Error) << "File::Close"
                           << " faild: " << Quoted(name_);
  return false;
}

int32_t File::Read(void* destination, int32_t count) {
  if (!open_) {
    LogLine(LogLevel::Error) << "Trying to read from file " << Quoted(name_) << " that is not opened.";
    return 0;
  }
  // Shortens the request so that the position cannot pass kMaxPosition. Reaching the end of the
  // file just gives a smaller count; the error flag is left to the caller, as ReadBytes does it.
  count = std::min(count, kMaxPosition - position_);
  if (count <= 0) return 0;
  const int64_t got = handle_->Read(destination, count);
  if (got < 0) {
    LogLine(LogLevel::Error) << "File::Read"
                             << " failed: " << Quoted(name_) << " " << Win32Error(handle_->LastError());
    return 0;
  }
  return BaseFile::Read(destination, static_cast<int32_t>(got));
}

int32_t File::Write(const void* source, int32_t count) {
  if (!open_) {
    LogLine(LogLevel::Error) << "Trying to write to file " << Quoted(name_) << " that is not opened.";
    return 0;
  }
  if (count <= 0) return 0;
  // Unlike Read, an oversized request is refused whole and nothing is written.
  if (int64_t{position_} + count > kMaxPosition) {
    LogLine(LogLevel::Error) << "File::Write"
                             << ": position out of range";
    return 0;
  }
  const int64_t put = handle_->Write(source, count);
  if (put < count) {
    LogLine(LogLevel::Error) << "File::Write"
                             << " failed: " << Quoted(name_) << " " << Win32Error(handle_->LastError());
  }
  return BaseFile::Write(source, static_cast<int32_t>(put));
}

int32_t File::Seek(int32_t offset, int32_t origin) {
  if (!open_) {
    LogLine(LogLevel::Error) << "Trying to seek on file " << Quoted(name_) << " that is not opened.";
    return kMaxPosition;
  }
  // The system pointer follows the base rule, so both always agree.
  int64_t target = offset;
  if (origin == kSeekCurrent) {
    target = int64_t{position_} + offset;
  } else if (origin == kSeekEnd) {
    target = int64_t{GetSize()} - offset;
  }
  target = std::clamp<int64_t>(target, 0, kMaxPosition);
  // On failure the tracked position stays where it was, and kMaxPosition is the error answer.
  if (!handle_->Seek(target, platform::FileSeekOrigin::Begin)) return kMaxPosition;
  return BaseFile::Seek(static_cast<int32_t>(target), kSeekBegin);
}

std::u16string File::GetName() { return name_; }

}  // namespace qlx
