#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/log/LogTarget.h"

namespace qlx {

// The test driver's log target: keeps the latest lines (a bounded number of bounded lines) for
// wait_log, expect_log and expect_no_log, each with the level prefix the plain log writes.
class TestLogRecorder : public LogTarget {
 public:
  static constexpr size_t kMaxLines = 20000;
  static constexpr size_t kMaxLineBytes = 2000;

  void Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
           const std::string& text) override;
  // Whether a kept line contains the fragment.
  bool Contains(std::string_view fragment) const;
  size_t LineCount() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
};

}  // namespace qlx
