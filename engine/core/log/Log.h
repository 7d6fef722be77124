#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log/LogLevel.h"

namespace qlx {

class LogTarget;

// A log stream: a line collects its level and parts in a buffer and goes to every target at LogEnd.
class Log {
 public:
  // An error value a log line can show as "{" + text + "}".
  class Error {
   public:
    virtual ~Error() = default;
    virtual LogLevel GetLevel() const { return LogLevel::Error; }
    virtual std::string GetText() const = 0;
  };

  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  Log& operator<<(const LogLevel& level);
  Log& operator<<(LogEndMarker);
  Log& operator<<(const std::string& text);
  Log& operator<<(std::string_view text);
  Log& operator<<(const char* text);
  Log& operator<<(char character);
  Log& operator<<(const std::u16string& text);  // converted to the ANSI code page
  Log& operator<<(std::u16string_view text);
  Log& operator<<(const char16_t* text);
  Log& operator<<(bool value);          // "true" / "false"
  Log& operator<<(double value);        // "%f"
  Log& operator<<(const Error& error);  // "{" + text + "}"
  template <std::integral T>
  Log& operator<<(T value) {
    if constexpr (std::is_signed_v<T>) {
      AppendSigned(static_cast<int64_t>(value));
    } else {
      AppendUnsigned(static_cast<uint64_t>(value));
    }
    return *this;
  }

  // Sends a line to every target, preceded once per channel by the channel line (level −1).
  void Write(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
             const std::string& text);

  void AddTarget(std::shared_ptr<LogTarget> target);
  void ClearTargets();
  const std::vector<std::shared_ptr<LogTarget>>& GetTargets() const { return targets_; }

  const std::string& GetBuffer() const { return buffer_; }
  int32_t GetLevel() const { return level_; }

 private:
  struct Channel {
    std::string name;
    std::string tag;
    bool shown = false;
  };

  void AppendSigned(int64_t value);
  void AppendUnsigned(uint64_t value);

  std::vector<std::shared_ptr<LogTarget>> targets_;
  std::vector<Channel> channels_;
  std::string buffer_;
  int32_t level_ = 0;
  int32_t indent_ = 0;
};

}  // namespace qlx
