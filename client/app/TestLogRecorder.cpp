/*
 * Keeps recent log lines in a deque guarded by one mutex, so lines may be written on one thread
 * while another searches them.
 */
#include "client/app/TestLogRecorder.h"

#include <algorithm>

#include "engine/core/log/LogLevelPrefix.h"

namespace qlx {

void TestLogRecorder::Put(int32_t level, int32_t, const std::string&, const std::string&,
                          const std::string& text) {
  if (level < 0) return;  // a channel line
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back((LogLevelPrefix(level) + text).substr(0, kMaxLineBytes));
  while (lines_.size() > kMaxLines) lines_.pop_front();
}

bool TestLogRecorder::Contains(std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

size_t TestLogRecorder::LineCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

}  // namespace qlx
