/*
 * Formats a line in the shared plain layout and hands it to the platform in one call. The header
 * and closing block also pass through this Put, because the constructor and destructor run while
 * this class's override is in force.
 */
#include "engine/core/log/LogTargetDebug.h"

#include "platform/DebugOutput.h"

namespace qlx {

LogTargetDebug::LogTargetDebug() { WriteHeader(); }

LogTargetDebug::~LogTargetDebug() { WriteClosing(); }

void LogTargetDebug::Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
                         const std::string& text) {
  std::string line;
  Format(line, level, indent, channel, tag, text);
  platform::WriteDebugOutput(line);
}

std::shared_ptr<LogTargetDebug> MakeSharedLogTargetDebug() { return std::make_shared<LogTargetDebug>(); }

}  // namespace qlx
