/*
 * Finds the folder the program saves into. StoragePath builds maker/game under each per-user
 * folder in turn, FolderUnder creates it, and a trial write decides; the first that passes is
 * registered as a native root and returned. Callers must handle an empty path, the result of a
 * refused name or of no writable candidate.
 */
#include "engine/core/system/StorageFolder.h"

#include "engine/core/files/DataFolder.h"
#include "engine/core/files/Paths.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/window/MessageBoxes.h"
#include "platform/AppendFile.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"
#include "platform/UserFolders.h"

namespace qlx {

namespace {

constexpr SpecialFolderId kCandidates[] = {SpecialFolderId::UserConfig, SpecialFolderId::UserData};

bool EndsWithSeparator(const std::u16string& path) {
  return !path.empty() && (path.back() == u'/' || path.back() == u'\\');
}

}  // namespace

std::u16string SpecialFolder(SpecialFolderId id) {
  const std::string folder =
      id == SpecialFolderId::UserConfig ? platform::UserConfigFolder() : platform::UserDataFolder();
  return Utf8ToWide(folder);
}

std::u16string FolderUnder(SpecialFolderId id, const std::u16string& relative) {
  std::u16string base = SpecialFolder(id);
  if (base.empty()) base = WidenString(kDataFolderName);
  std::u16string path = base;
  if (!relative.empty()) {
    if (!EndsWithSeparator(path)) path += u'/';
    path += relative;
  }
  // A trailing "\" already counts as a separator and is turned below, so "a\" ends as "a/" and not
  // "a//".
  if (!EndsWithSeparator(path)) path += u'/';
  // Paths on this system use "/"; a relative part written with "\" is turned as
  // well.
  ReplaceAll(path, u"\\", u"/");
  // A failure is not reported from here; in StoragePath the trial write is what finds it.
  CreateDirectories(path);
  return path;
}

bool IsFolderWritable(const std::u16string& folder) {
  // Straight to the platform: a candidate outside the native roots must not be
  // taken for a data path.
  const std::string probe = WideToUtf8(JoinPath(folder, u"writetest.dat"));
  // The length of 5 takes in the terminating zero of the literal.
  const bool written = platform::AppendToFile(probe, std::string_view("test", 5));
  // Runs after a failed write too, which may have left an empty or partial file.
  platform::DeleteFile(probe);
  return written;
}

std::u16string StoragePath(const std::string& maker, const std::string& game) {
  // Both names become parts of a path, so they are checked before any folder is created.
  if (!IsPlainName(maker) || !IsPlainName(game)) {
    LogLine(LogLevel::Error) << "StoragePath: refused folder name: \"" << maker << "\" / \"" << game << "\"";
    return std::u16string();
  }
  const std::u16string relative = WidenString(maker) + u"/" + WidenString(game);
  for (const SpecialFolderId id : kCandidates) {
    const std::u16string folder = FolderUnder(id, relative);
    if (IsFolderWritable(folder)) {
      platform::RegisterNativeRoot(WideToUtf8(folder));
      return folder;
    }
  }
  qlx::ShowMessageBox("Storage path error", "Unable to find suitable folder to save data",
                      platform::MessageBoxIcon::Error, platform::MessageBoxButtons::Ok);
  return std::u16string();
}

}  // namespace qlx
