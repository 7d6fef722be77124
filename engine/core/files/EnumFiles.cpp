/*
 * Collects matching file paths by walking a folder's listing and calling itself for subfolders.
 * The calls share one output list, so files of a subfolder land where that folder stands among its
 * siblings. A subfolder that fails logs its own error and the walk goes on.
 */
#include "engine/core/files/EnumFiles.h"

#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/Win32Error.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "platform/DirectoryListing.h"

namespace qlx {

void enum_files(const std::u16string& folder, const std::u16string& suffix, std::vector<std::u16string>& list,
                bool recursive) {
  std::vector<platform::DirectoryEntry> entries;
  const int32_t error = platform::ListDirectory(WideToUtf8(folder), entries);
  // Only an error without entries ends the call here. A listing that broke off partway is still
  // used, and its error is logged after the loop.
  if (error != 0 && entries.empty()) {
    LogLine(LogLevel::Error) << "enum_files: " << folder << "\n" << Win32Error(error);
    return;
  }
  for (const auto& entry : entries) {
    const std::u16string name = Utf8ToWide(entry.name);
    const std::u16string full = JoinPath(folder, name);
    if (entry.kind == platform::EntryKind::Folder) {
      if (recursive) enum_files(full, suffix, list, recursive);
    } else if (entry.kind == platform::EntryKind::File ||
               (entry.kind == platform::EntryKind::Link && entry.link_to_file)) {
      // The suffix is compared with the bare name, so folder names cannot make a file match.
      if (EndsWith(name, suffix)) list.push_back(full);
    }
  }
  if (error != 0) LogLine(LogLevel::Error) << "enum_files: " << folder << "\n" << Win32Error(error);
}

}  // namespace qlx
