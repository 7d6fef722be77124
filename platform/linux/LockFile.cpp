/*
 * Coordinates processes through flock locks on files opened without following links. One kind of
 * file is held exclusively by a single holder; the other is mapped as an array of shared 32-bit
 * words, zeroed by whichever opener finds nobody else using it. A lock belongs to the open
 * descriptor, so it lasts until that is closed, including when the process dies. Open must succeed
 * before ReadWord and WriteWord have any effect, and Close ends the mapping and the lock together.
 */
#include "platform/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/Flock.h"

namespace qlx::platform {

namespace {

constexpr size_t kMappedBytes = SharedLockFile::kWords * sizeof(uint32_t);

int OpenOwnFile(const std::string& path, int flags) {
  // O_NOFOLLOW refuses a symbolic link as the last path component, and O_NONBLOCK keeps the open
  // from hanging on a FIFO. The mode 0600 matters only when O_CREAT makes the file.
  return ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
}

// A regular file of this user.
bool IsOwnRegularDescriptor(int descriptor) {
  struct stat status {};
  return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::getuid();
}

}  // namespace

LockFileState ProbeLockFile(const std::string& path) {
  const int descriptor = OpenOwnFile(path, O_RDONLY);
  if (descriptor < 0) return errno == ENOENT ? LockFileState::Missing : LockFileState::Free;
  LockFileState state = LockFileState::Free;
  if (FlockRetried(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // Only EWOULDBLOCK proves that another descriptor holds the lock; other lock errors leave the
    // answer at Free.
    if (errno == EWOULDBLOCK) state = LockFileState::Held;
  } else {
    FlockRetried(descriptor, LOCK_UN);
  }
  ::close(descriptor);
  return state;
}

ExclusiveLockFile::~ExclusiveLockFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

int32_t ExclusiveLockFile::Acquire(const std::string& path) {
  // An object that already holds a lock answers success without looking at the path.
  if (descriptor_ >= 0) return 0;
  const int descriptor = OpenOwnFile(path, O_RDWR | O_CREAT);
  if (descriptor < 0) return errno;
  if (!IsOwnRegularDescriptor(descriptor)) {
    ::close(descriptor);
    return EPERM;
  }
  if (FlockRetried(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // close may overwrite errno, so the lock error is saved first; a lock held elsewhere comes
    // back as EWOULDBLOCK.
    const int error = errno;
    ::close(descriptor);
    return error;
  }
  descriptor_ = descriptor;
  return 0;
}

SharedLockFile::~SharedLockFile() { Close(); }

void SharedLockFile::Close() {
  if (view_ != nullptr) ::munmap(view_, kMappedBytes);
  if (descriptor_ >= 0) ::close(descriptor_);
  view_ = nullptr;
  descriptor_ = -1;
  creator_ = false;
}

std::string SharedLockFile::Open(const std::string& path) {
  // An earlier mapping and lock go first, so a failed Open leaves the object closed.
  Close();
  const int guard = OpenOwnFile(path + ".guard", O_RDWR | O_CREAT);
  if (guard < 0) return "cannot open " + path + ".guard: " + std::strerror(errno);
  // This lock waits, so openers pass one at a time. Without it, a second opener could map the
  // words before the creator has cleared them.
  if (!IsOwnRegularDescriptor(guard) || FlockRetried(guard, LOCK_EX) != 0) {
    ::close(guard);
    return "cannot lock " + path + ".guard";
  }
  std::string problem;
  const int descriptor = OpenOwnFile(path, O_RDWR | O_CREAT);
  struct stat status {};
  if (descriptor < 0) {
    problem = "cannot open " + path + ": " + std::strerror(errno);
  } else if (!IsOwnRegularDescriptor(descriptor) || ::fstat(descriptor, &status) != 0) {
    problem = path + " is not a regular file of this user";
  } else if (status.st_size < static_cast<off_t>(kMappedBytes) &&
             ::ftruncate(descriptor, static_cast<off_t>(kMappedBytes)) != 0) {
    problem = "cannot size " + path + ": " + std::strerror(errno);
  }
  bool creator = false;
  if (problem.empty()) {
    // Winning the exclusive lock shows that no other opener still has its shared lock, which makes
    // this one the creator.
    creator = FlockRetried(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (!creator && errno != EWOULDBLOCK) problem = "cannot lock " + path + ": " + std::strerror(errno);
  }
  void* view = MAP_FAILED;
  if (problem.empty()) {
    view = ::mmap(nullptr, kMappedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (view == MAP_FAILED) problem = "cannot map " + path + ": " + std::strerror(errno);
  }
  if (problem.empty()) {
    if (creator) std::memset(view, 0, kMappedBytes);
    // The creator's exclusive lock becomes shared; the others join it. The guard keeps the test atomic.
    if (FlockRetried(descriptor, LOCK_SH | LOCK_NB) != 0) problem = "cannot share " + path;
  }
  if (!problem.empty()) {
    if (view != MAP_FAILED) ::munmap(view, kMappedBytes);
    if (descriptor >= 0) ::close(descriptor);
    ::close(guard);
    return problem;
  }
  // The descriptor is kept for the shared lock it carries, not for the mapping, which would
  // survive closing it.
  descriptor_ = descriptor;
  view_ = static_cast<unsigned char*>(view);
  creator_ = creator;
  ::close(guard);
  return std::string();
}

uint32_t SharedLockFile::ReadWord(uint32_t index) const {
  if (view_ == nullptr || index >= kWords) return 0;
  uint32_t value = 0;
  // Word 3 occupies bytes 12 to 15 of the mapping.
  std::memcpy(&value, view_ + index * sizeof(uint32_t), sizeof(value));
  return value;
}

void SharedLockFile::WriteWord(uint32_t index, uint32_t value) {
  if (view_ == nullptr || index >= kWords) return;
  std::memcpy(view_ + index * sizeof(uint32_t), &value, sizeof(value));
}

}  // namespace qlx::platform
