#pragma once

#include <cstdint>

namespace qlx {

// The level of a log line: 1 information, 2 warning, 3 error, 4 fatal; −1 marks a channel line.
class LogLevel {
 public:
  explicit constexpr LogLevel(int32_t level) : level_(level) {}
  constexpr int32_t Value() const { return level_; }

  static const LogLevel Info, Warning, Error, Fatal;

 private:
  int32_t level_;
};

inline constexpr LogLevel LogLevel::Info{1};
inline constexpr LogLevel LogLevel::Warning{2};
inline constexpr LogLevel LogLevel::Error{3};
inline constexpr LogLevel LogLevel::Fatal{4};

// Streamed into a log, ends the current line.
struct LogEndMarker {};
inline constexpr LogEndMarker LogEnd{};

}  // namespace qlx
