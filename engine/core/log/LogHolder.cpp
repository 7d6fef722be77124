/*
 * Shares one Log across the process behind a mutex. GetLog and SetLog lock for themselves, while
 * Lock and Unlock let a writer hold the mutex over a whole line.
 */
#include "engine/core/log/LogHolder.h"

#include "engine/core/base/Singleton.h"
#include "engine/core/log/Log.h"

namespace qlx {

LogHolder& LogHolder::Instance() { return Singleton<LogHolder>::Instance(); }

LogHolder* LogHolder::Peek() { return Singleton<LogHolder>::Peek(); }

LogHolder::LogHolder() : log_(std::make_shared<Log>()) {}

LogHolder::~LogHolder() = default;

void LogHolder::Lock() { mutex_.Lock(); }

void LogHolder::Unlock() { mutex_.Unlock(); }

std::shared_ptr<Log> LogHolder::GetLog() {
  mutex_.Lock();
  // The copy keeps this log alive for the caller even if SetLog replaces it.
  std::shared_ptr<Log> log = log_;
  mutex_.Unlock();
  return log;
}

void LogHolder::SetLog(std::shared_ptr<Log> log) {
  mutex_.Lock();
  // Assigning instead would destroy the old log, and run its targets' destructors, under the
  // mutex.
  log_.swap(log);
  mutex_.Unlock();
  // The old log goes (and flushes) after the lock is released.
}

void ResetLogHolderForTest() {
  if (LogHolder* holder = LogHolder::Peek()) holder->SetLog(std::make_shared<Log>());
}

}  // namespace qlx
