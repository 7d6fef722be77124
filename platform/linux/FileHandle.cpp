/*
 * Wraps one descriptor of a regular file, where -1 means closed. Open replaces a file already
 * held, and the destructor closes what is left. Read, Write, Seek and Size work on the descriptor
 * directly and keep the errno of a failure in error_, which a later successful read or write does
 * not clear.
 */
#include "platform/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qlx::platform {

namespace {

int OpenFlags(FileOpenMode mode) {
  switch (mode) {
    case FileOpenMode::ReadExisting:
      return O_RDONLY;
    case FileOpenMode::WriteTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case FileOpenMode::WriteKeep:
      return O_WRONLY | O_CREAT;
  }
  return O_RDONLY;
}

}  // namespace

FileHandle::~FileHandle() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool FileHandle::Open(const std::string& path, FileOpenMode mode) {
  if (descriptor_ >= 0) Close();
  // Non-blocking only for the open itself, so a FIFO cannot stall it.
  const int descriptor = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0600);
  if (descriptor < 0) {
    error_ = errno;
    return false;
  }
  // Checked on the open descriptor rather than the path, so the file tested is the one used.
  // Devices, FIFOs and sockets give EINVAL, folders EISDIR.
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(descriptor);
    return false;
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  // Clears only O_NONBLOCK and keeps the other status flags.
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  descriptor_ = descriptor;
  error_ = 0;
  return true;
}

bool FileHandle::Close() {
  if (descriptor_ < 0) {
    error_ = EBADF;
    return false;
  }
  const int result = ::close(descriptor_);
  // Reset even when close() fails: Linux has released the number by then, and a second close could
  // hit an unrelated file.
  descriptor_ = -1;
  if (result != 0) {
    error_ = errno;
    return false;
  }
  return true;
}

// Makes a single successful read, so fewer bytes than asked may come back; 0 means end of file or
// a count of zero or less, -1 an error.
int64_t FileHandle::Read(void* destination, int64_t count) {
  if (count <= 0) return 0;
  for (;;) {
    const ssize_t got = ::read(descriptor_, destination, static_cast<size_t>(count));
    if (got >= 0) return got;
    if (errno != EINTR) {
      error_ = errno;
      return -1;
    }
  }
}

// Returns the bytes written, not a success flag: a result below count means failure. If 100 bytes
// are asked and the disk fills after 60, it returns 60 with the reason in error_.
int64_t FileHandle::Write(const void* source, int64_t count) {
  const auto* bytes = static_cast<const unsigned char*>(source);
  int64_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(descriptor_, bytes + done, static_cast<size_t>(count - done));
    if (put < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    if (put == 0) {
      // A write of zero bytes sets no errno; EIO stands in for it, and leaving the loop avoids
      // spinning forever.
      error_ = EIO;
      break;
    }
    done += put;
  }
  return done;
}

std::optional<int64_t> FileHandle::Seek(int64_t offset, FileSeekOrigin origin) {
  const int whence = origin == FileSeekOrigin::Begin ? SEEK_SET
                     : origin == FileSeekOrigin::End ? SEEK_END
                                                     : SEEK_CUR;
  const off_t result = ::lseek(descriptor_, static_cast<off_t>(offset), whence);
  if (result < 0) {
    error_ = errno;
    return std::nullopt;
  }
  return static_cast<int64_t>(result);
}

std::optional<int64_t> FileHandle::Size() {
  struct stat info {};
  if (::fstat(descriptor_, &info) != 0) {
    error_ = errno;
    return std::nullopt;
  }
  return static_cast<int64_t>(info.st_size);
}

}  // namespace qlx::platform
