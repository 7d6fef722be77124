#include "platform/ReplaceFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/NativePath.h"
#include "platform/linux/Flock.h"

namespace qlx::platform {

namespace {

constexpr char kTemporaryTail[] = ".tmp";
constexpr size_t kUniquePartLength = 6;
// Tries to get a temporary that no cleaner removed between its creation and its lock.
constexpr int32_t kTemporaryAttempts = 8;

int32_t WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(written);
  }
  return 0;
}

std::string FolderOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
}

// Makes a rename in the folder durable; a folder that cannot be synced changes nothing of the result.
void SyncFolder(const std::string& target) {
  const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Whether the name still leads to the open file.
bool IsLinkedAt(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// A new temporary "<target>.XXXXXX.tmp", locked for as long as it is open: a live writer's temporary is
// never taken for a stale one. Answers the descriptor, or -1 with errno set.
int CreateLockedTemporary(const std::string& target, std::string& temporary) {
  for (int32_t attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temporary = target + "." + std::string(kUniquePartLength, 'X') + kTemporaryTail;
    const int fd = ::mkostemps(temporary.data(), static_cast<int>(sizeof(kTemporaryTail) - 1), O_CLOEXEC);
    if (fd < 0) return -1;
    if (FlockRetried(fd, LOCK_EX) != 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      errno = error;
      return -1;
    }
    if (IsLinkedAt(fd, temporary)) return fd;
    ::close(fd);  // a cleaner removed it before the lock: make another
  }
  errno = EAGAIN;
  return -1;
}

// "<name>.XXXXXX.tmp" with six letters or digits: a temporary of the named file.
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  const size_t tail = sizeof(kTemporaryTail) - 1;
  if (entry.size() != name.size() + 1 + kUniquePartLength + tail) return false;
  if (!entry.starts_with(name) || entry[name.size()] != '.' || !entry.ends_with(kTemporaryTail)) return false;
  for (char c : entry.substr(name.size() + 1, kUniquePartLength)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// Removes the temporaries of the target that no writer holds any more (left by a writer that was killed):
// only regular files of this user that can be locked at once.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat status {};
    const bool own = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid();
    if (own && FlockRetried(fd, LOCK_EX | LOCK_NB) == 0 && IsLinkedAt(fd, path)) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(listing);
}

}  // namespace

int32_t ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::string target = NativePath(path);
  if (target.empty() || target.back() == '/') return EINVAL;
  // A name of its own per write: two writers of one file never share (or truncate) a temporary.
  std::string temporary;
  const int fd = CreateLockedTemporary(target, temporary);
  if (fd < 0) return errno;
  int32_t error = 0;
  if (::fchmod(fd, 0600) != 0) error = errno;
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // Renamed while still locked, so no cleaner takes the finished temporary for a stale one.
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return error;
  }
  ::close(fd);
  SyncFolder(target);
  RemoveStaleTemporaries(target);
  return 0;
}

}  // namespace qlx::platform
