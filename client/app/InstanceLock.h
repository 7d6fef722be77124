#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qlx {

namespace platform {
class SharedLockFile;
}

// Keeps a second copy of the program from running: a 32-byte file "x9Ytrt_" + name in the runtime folder,
// shared by every running copy. Bytes 0–3 hold the first copy's window token (its X11 window id, 1 without
// one; 0 before it has a window), bytes 4–7 its process id. Without a safe runtime folder there is no lock:
// every copy counts as the first.
class InstanceLock {
 public:
  static constexpr char kPrefix[] = "x9Ytrt_";

  explicit InstanceLock(const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when another copy created the lock and still runs.
  bool AlreadyExisted() const;
  // Asks the first copy to bring its window to the front: only when the lock existed, the first copy has
  // a window, and the process recorded is this program run by this user. True when asked.
  bool ActivateOtherInstance();
  // Stores the window token; only the creator does.
  void SetWindow(uint64_t nativeWindow);

  // The words of the lock (0 without one).
  uint32_t GetWindowToken() const;
  uint32_t GetCreatorProcessId() const;

 private:
  std::unique_ptr<platform::SharedLockFile> file_;
  bool existed_ = false;
};

}  // namespace qlx
