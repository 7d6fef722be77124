/*
 * Hands the replacement to the platform layer under a UTF-8 path and turns its error number, where
 * 0 means success, into a log line and a bool.
 */
#include "engine/core/files/ReplaceFile.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/log/Win32Error.h"
#include "engine/core/text/TextConversion.h"
#include "platform/ReplaceFile.h"

namespace qlx {

bool ReplaceFileContents(const std::u16string& path, std::string_view bytes) {
  const int32_t error = platform::ReplaceFileContents(WideToUtf8(path), bytes);
  if (error == 0) return true;
  LogLine(LogLevel::Error) << "ReplaceFileContents: \"" << path << "\" " << Win32Error(error);
  return false;
}

}  // namespace qlx
