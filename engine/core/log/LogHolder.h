#pragma once

#include <memory>

#include "engine/core/base/Mutex.h"

namespace qlx {

class Log;

// The process-wide log and the lock every line is written under.
class LogHolder {
 public:
  static LogHolder& Instance();
  static LogHolder* Peek();  // the holder, or null; never creates

  LogHolder();
  ~LogHolder();
  LogHolder(const LogHolder&) = delete;
  LogHolder& operator=(const LogHolder&) = delete;

  void Lock();
  void Unlock();
  // Both take the lock: a swap waits for the line being written on another thread.
  std::shared_ptr<Log> GetLog();
  void SetLog(std::shared_ptr<Log> log);

 private:
  std::shared_ptr<Log> log_;
  Mutex mutex_;
};

// Gives the holder, when it exists, a fresh log without targets (tests only).
void ResetLogHolderForTest();

}  // namespace qlx
