/*
 * Formats each log record into one line of text and appends it to the file at a fixed path.
 */
#include "engine/core/LogTargetFile.h"

#include "engine/core/TextConversion.h"
#include "platform/AppendFile.h"

namespace qlx {

// The conversion reads the member path_, since the parameter has already been moved from; path_
// must therefore stay declared before native_path_.
LogTargetFile::LogTargetFile(std::u16string path, bool truncate)
    : path_(std::move(path)), native_path_(WideToUtf8(path_)) {
  if (truncate) platform::TruncateFile(native_path_);
  WriteHeader();
}

LogTargetFile::~LogTargetFile() { WriteClosing(); }

void LogTargetFile::Put(int32_t level, int32_t indent, const std::string& channel, const std::string& tag,
                        const std::string& text) {
  std::string line;
  Format(line, level, indent, channel, tag, text);
  platform::AppendToFile(native_path_, line);
}

std::shared_ptr<LogTargetFile> MakeSharedLogTargetFile(std::u16string path, bool truncate) {
  return std::make_shared<LogTargetFile>(std::move(path), truncate);
}

}  // namespace qlx
