#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// A sink of log lines; the base drops them.
class LogTarget {
 public:
  LogTarget() = default;
  LogTarget(const LogTarget&) = delete;
  LogTarget& operator=(const LogTarget&) = delete;
  virtual ~LogTarget() = default;

  virtual void Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
                   const std::string& text);
};

}  // namespace qlx
