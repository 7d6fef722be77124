#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log/LogTarget.h"

namespace qlx::test {

// Keeps every ordinary line put to it; channel lines (level −1) only when asked to.
class RecordingLogTarget : public LogTarget {
 public:
  // A channel line (level −1) holds the channel name as its text.
  struct Line {
    int32_t level;
    std::string text;
    bool operator==(const Line&) const = default;
  };

  explicit RecordingLogTarget(bool keep_channel_lines = false) : keepChannelLines_(keep_channel_lines) {}

  void Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
           const std::string& text) override;

  // The texts of the kept lines, in order.
  std::vector<std::string> Texts() const;
  // Whether a kept line's whole text equals the given one, and how many do.
  bool HasLine(std::string_view text) const;
  size_t CountLines(std::string_view text) const;
  // Whether a kept line's text contains the fragment, and how many do.
  bool HasLineWith(std::string_view fragment) const;
  size_t CountLinesWith(std::string_view fragment) const;

  // Read directly only while no other thread logs; the calls above may run beside a logging thread.
  std::vector<Line> lines;

 private:
  bool keepChannelLines_;
  mutable std::mutex mutex_;
};

// Adds a new recording target to the log holder's log and returns it.
std::shared_ptr<RecordingLogTarget> AttachRecordingLog();

}  // namespace qlx::test

// Reachable unqualified as well.
using qlx::test::AttachRecordingLog;
using qlx::test::RecordingLogTarget;
