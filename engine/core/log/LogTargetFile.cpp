/*
 * Turns each log line into one append to a file, with the path converted to UTF-8 once at
 * construction. The header and closing block are written from this class's own constructor and
 * destructor, so they reach the file through the same Put.
 */
#include "engine/core/log/LogTargetFile.h"

#include "engine/core/text/TextConversion.h"
#include "platform/AppendFile.h"

namespace qlx {

LogTargetFile::LogTargetFile(std::u16string path, bool truncate, bool continuation)
    : path_(std::move(path)), nativePath_(WideToUtf8(path_)), continuation_(continuation) {
  // Truncation comes before the header, which it would otherwise wipe.
  if (truncate) platform::TruncateFile(nativePath_);
  if (!continuation_) WriteHeader();
}

LogTargetFile::~LogTargetFile() {
  if (!continuation_) WriteClosing();
}

void LogTargetFile::Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
                        const std::string& text) {
  std::string line;
  Format(line, level, indent, channel, tag, text);
  platform::AppendToFile(nativePath_, line);
}

std::shared_ptr<LogTargetFile> MakeSharedLogTargetFile(std::u16string path, bool truncate) {
  return std::make_shared<LogTargetFile>(std::move(path), truncate);
}

}  // namespace qlx
