#pragma once

#include <cstdint>
#include <string>

namespace qlx::platform {

enum class LockFileState { Missing, Free, Held };

// Whether another process holds an exclusive lock on the file: Held when it exists and a non-blocking
// exclusive flock fails with EWOULDBLOCK. Never creates the file and never keeps it open.
LockFileState ProbeLockFile(const std::string& path);

// Holds an exclusive flock on a file (created 0600, never through a link) until destroyed.
class ExclusiveLockFile {
 public:
  ExclusiveLockFile() = default;
  ~ExclusiveLockFile();
  ExclusiveLockFile(const ExclusiveLockFile&) = delete;
  ExclusiveLockFile& operator=(const ExclusiveLockFile&) = delete;

  // Answers 0, or the errno of the step that failed (EWOULDBLOCK: another process holds it).
  int32_t Acquire(const std::string& path);
  bool IsHeld() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

// A 32-byte file mapped shared between the copies of a program. Opening runs under a guard lock
// ("<path>.guard"): the copy that gets an exclusive flock on the file is its creator and clears it; every
// copy then holds a shared flock until destroyed. The locks belong to the open file, so two objects in one
// process act as two copies, and a crashed copy leaves no lock behind.
class SharedLockFile {
 public:
  static constexpr uint32_t kWords = 8;

  SharedLockFile() = default;
  ~SharedLockFile();
  SharedLockFile(const SharedLockFile&) = delete;
  SharedLockFile& operator=(const SharedLockFile&) = delete;

  // Opens or creates the file (0600, a regular file of this user, never through a link). Answers an empty
  // text, or what failed.
  std::string Open(const std::string& path);
  bool IsOpen() const { return view_ != nullptr; }
  bool IsCreator() const { return creator_; }

  // One 32-bit word of the mapping (index 0..7); 0 when not open or out of range.
  uint32_t ReadWord(uint32_t index) const;
  void WriteWord(uint32_t index, uint32_t value);

 private:
  void Close();

  int descriptor_ = -1;
  unsigned char* view_ = nullptr;
  bool creator_ = false;
};

}  // namespace qlx::platform
