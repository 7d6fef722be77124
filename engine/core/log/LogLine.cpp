/*
 * The log is fetched under the holder's lock and released before unlocking; a null log silently
 * drops the line.
 */
#include "engine/core/log/LogLine.h"

#include "engine/core/log/LogHolder.h"

namespace qlx {

LogLine::LogLine(const LogLevel& level) : holder_(LogHolder::Instance()) {
  holder_.Lock();
  log_ = holder_.GetLog();
  if (log_) *log_ << level;
}

LogLine::~LogLine() {
  if (log_) *log_ << LogEnd;
  log_.reset();
  holder_.Unlock();
}

}  // namespace qlx
