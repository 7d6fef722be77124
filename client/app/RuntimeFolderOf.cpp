/*
 * Returns the path the platform finds, and logs the platform's stated problem under the caller's
 * name when it is empty.
 */
#include "client/app/RuntimeFolderOf.h"

#include "engine/core/log/LogLine.h"
#include "platform/RuntimeFolder.h"

namespace qlx {

std::string RuntimeFolderOf(const std::string& user) {
  platform::RuntimeFolder folder = platform::FindRuntimeFolder();
  if (folder.path.empty())
    LogLine(LogLevel::Warning) << user << ": no runtime folder for locks: " << folder.problem;
  return folder.path;
}

}  // namespace qlx
