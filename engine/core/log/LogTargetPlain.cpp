/*
 * Lays out log lines as text and builds the opening and closing blocks from such lines. Block
 * lines travel through the virtual Put, which the derived target implements by formatting and
 * delivering them. Since Put is pure here, the blocks can only be written while the derived object
 * is alive, from its own constructor and destructor at the outermost.
 */
#include "engine/core/log/LogTargetPlain.h"

#include "engine/core/log/LogLevelPrefix.h"
#include "engine/core/log/LogMachineTexts.h"

namespace qlx {

namespace {

// Marks a line that shows only its channel in brackets; Format then ignores the tag and the text.
constexpr int32_t kChannelLevel = -1;
const std::string kRule(68, '-');

}  // namespace

void LogTargetPlain::Format(std::string& line, int32_t level, int32_t indent, const std::string& channel,
                            const std::string& tag, const std::string& text) {
  line = GetLogTimestamp();
  // Two spaces per step. The check also keeps a negative indent from turning into a huge size_t.
  if (indent > 0) line.append(static_cast<size_t>(indent) * 2, ' ');
  if (level == kChannelLevel) {
    line += "[ ";
    line += channel;
    line += " ]";
  } else {
    line += tag;
    if (!tag.empty()) line += ": ";
    line += LogLevelPrefix(level);
    line += text;
  }
  line += '\n';
}

void LogTargetPlain::PutChannelLine(const std::string& text) {
  Put(kChannelLevel, 0, text, std::string(), std::string());
}

void LogTargetPlain::WriteHeader() {
  PutChannelLine(kRule);
  PutChannelLine("OS: " + GetOSVersionText());
  PutChannelLine("Computer: " + GetComputerNameText());
  PutChannelLine("Language: " + GetSystemLanguageText());
  PutChannelLine("Processor: " + GetProcessorText());
  PutChannelLine("Memory status: " + GetMemoryStatusText());
  PutChannelLine("Framework compiled at " + GetBuildDateText());
  PutChannelLine(kRule);
}

void LogTargetPlain::WriteClosing() {
  PutChannelLine(kRule);
  PutChannelLine("Log target closed");
  PutChannelLine(kRule);
}

}  // namespace qlx
