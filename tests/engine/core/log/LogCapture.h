/*
 * Attaches a recording target on construction and answers questions about the lines it has
 * gathered since then or since the last Clear.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {

// Records the log lines of one test.
class LogCapture {
 public:
  LogCapture() : target_(AttachRecordingLog()) {}

  // Lines containing the fragment.
  int Count(std::string_view fragment) const {
    // Counts lines, not occurrences: a fragment found twice in one line adds 1, and an empty
    // fragment matches every line.
    int count = 0;
    for (const auto& line : target_->lines) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }
  bool Has(std::string_view fragment) const { return Count(fragment) > 0; }
  size_t Size() const { return target_->lines.size(); }
  // Needs at least one recorded line, as does LastLevel; the reference lasts until the recorded
  // lines change.
  const std::string& Last() const { return target_->lines.back().text; }
  int32_t LastLevel() const { return target_->lines.back().level; }
  void Clear() { target_->lines.clear(); }

 private:
  std::shared_ptr<RecordingLogTarget> target_;
};

}  // namespace qlx::test
