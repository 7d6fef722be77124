/*
 * Counts starts against stops under one mutex; nothing here calls the socket library, only the
 * count and the log line change.
 */
#include "client/net/Winsock.h"

#include <mutex>

#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

std::mutex& UseMutex() {
  static std::mutex mutex;
  return mutex;
}

int use_count = 0;

}  // namespace

bool WinsockStart() {
  std::lock_guard<std::mutex> lock(UseMutex());
  ++use_count;
  return true;
}

void WinsockStop() {
  {
    std::lock_guard<std::mutex> lock(UseMutex());
    // After two starts the first stop lowers 2 to 1 and returns; a stop at 0 leaves the count at
    // 0, so it never goes negative.
    if (use_count == 0 || --use_count > 0) return;
  }
  LogLine(LogLevel::Info) << "Winsock shutdown";
}

}  // namespace qlx
