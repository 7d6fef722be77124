/*
 * Collects log lines in memory so that tests can search them. The log delivers through Put(), and
 * the queries scan the collected lines under the same mutex, so they may overlap with logging from
 * other threads.
 */
#include "tests/support/RecordingLogTarget.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"

namespace qlx::test {

void RecordingLogTarget::Put(int32_t level, int32_t, const std::string& channel, const std::string&,
                             const std::string& text) {
  const std::lock_guard<std::mutex> hold(mutex_);
  // A channel line carries its name in `channel`, so that is stored as the text; indent and tag
  // are dropped for both kinds.
  if (level == -1) {
    if (keepChannelLines_) lines.push_back(Line{level, channel});
    return;
  }
  lines.push_back(Line{level, text});
}

std::vector<std::string> RecordingLogTarget::Texts() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  std::vector<std::string> texts;
  for (const Line& line : lines) texts.push_back(line.text);
  return texts;
}

// Takes no lock itself: CountLines() locks the mutex, which is not recursive. HasLineWith() relies
// on CountLinesWith() likewise.
bool RecordingLogTarget::HasLine(std::string_view text) const { return CountLines(text) > 0; }

size_t RecordingLogTarget::CountLines(std::string_view text) const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const Line& line) { return line.text == text; }));
}

bool RecordingLogTarget::HasLineWith(std::string_view fragment) const { return CountLinesWith(fragment) > 0; }

size_t RecordingLogTarget::CountLinesWith(std::string_view fragment) const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const Line& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

std::shared_ptr<RecordingLogTarget> AttachRecordingLog() {
  auto target = std::make_shared<RecordingLogTarget>();
  LogHolder& holder = LogHolder::Instance();
  holder.Lock();
  // Without a log the target is still returned, but is attached to nothing.
  if (auto log = holder.GetLog()) log->AddTarget(target);
  holder.Unlock();
  return target;
}

}  // namespace qlx::test
