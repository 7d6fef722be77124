#pragma once

#include <memory>

#include "engine/core/log/Log.h"
#include "engine/core/log/LogLevel.h"

namespace qlx {

class LogHolder;

// One line of the process log: locks the holder and sets the level; each << appends a part; the
// destructor ends the line and unlocks.
class LogLine {
 public:
  explicit LogLine(const LogLevel& level);
  ~LogLine();
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;

  template <typename T>
  LogLine& operator<<(const T& part) {
    if (log_) *log_ << part;
    return *this;
  }

 private:
  LogHolder& holder_;
  std::shared_ptr<Log> log_;
};

}  // namespace qlx
