#include "tests/support/RecordingLogTarget.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"

namespace qlx::test {

void RecordingLogTarget::Put(int32_t level, int32_t, const std::string& channel, const std::string&,
                             const std::string& text) {
  if (level == -1) {
    if (keepChannelLines_) lines.push_back(Line{level, channel});
    return;
  }
  lines.push_back(Line{level, text});
}

std::vector<std::string> RecordingLogTarget::Texts() const {
  std::vector<std::string> texts;
  for (const Line& line : lines) texts.push_back(line.text);
  return texts;
}

bool RecordingLogTarget::Has(const std::string& text) const { return Count(text) > 0; }

size_t RecordingLogTarget::Count(const std::string& text) const {
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const Line& line) { return line.text == text; }));
}

std::shared_ptr<RecordingLogTarget> AttachRecordingLog() {
  auto target = std::make_shared<RecordingLogTarget>();
  LogHolder& holder = LogHolder::Instance();
  holder.Lock();
  if (auto log = holder.GetLog()) log->AddTarget(target);
  holder.Unlock();
  return target;
}

}  // namespace qlx::test
