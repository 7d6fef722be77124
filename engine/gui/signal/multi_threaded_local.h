#pragma once

#include <mutex>

namespace qlx::sigslot {

// One recursive lock per object: a slot may re-enter its own signal on the thread that emits.
class multi_threaded_local {
 public:
  multi_threaded_local() = default;
  // A copy gets a lock of its own.
  multi_threaded_local(const multi_threaded_local&) {}
  multi_threaded_local& operator=(const multi_threaded_local&) { return *this; }
  virtual ~multi_threaded_local() = default;

  virtual void lock() { mutex_.lock(); }
  virtual void unlock() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace qlx::sigslot
