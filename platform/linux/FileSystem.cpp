/*
 * Offers small path operations that pass each path through NativePath and answer only true or
 * false. The checks differ in how they treat links: Exists and IsFolder follow them, while IsLink
 * and IsOwnRegularFile look at the link itself.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/NativePath.h"

namespace qlx::platform {

bool DeleteFile(std::string_view path) { return ::unlink(NativePath(path).c_str()) == 0; }

bool RenameNoReplace(std::string_view from, std::string_view to) {
  const std::string source = NativePath(from);
  const std::string target = NativePath(to);
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Other errors, such as EEXIST for a target already present, are final; only a missing feature
  // leads to the fallback.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without RENAME_NOREPLACE: link fails on an existing target.
  if (::link(source.c_str(), target.c_str()) != 0) return false;
  // Between link and unlink the file has both names. If the old one cannot be removed, the new one
  // is taken back, so failure leaves the source in place.
  if (::unlink(source.c_str()) != 0) {
    ::unlink(target.c_str());
    return false;
  }
  return true;
}

// Creates one level only, for the owner alone; a missing parent or an existing folder gives false.
bool MakeFolder(std::string_view path) { return ::mkdir(NativePath(path).c_str(), 0700) == 0; }

bool Exists(std::string_view path) {
  struct stat status {};
  return ::stat(NativePath(path).c_str(), &status) == 0;
}

bool IsLink(std::string_view path) {
  struct stat status {};
  return ::lstat(NativePath(path).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool IsOwnRegularFile(std::string_view path) {
  struct stat status {};
  return ::lstat(NativePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_uid == ::getuid();
}

bool IsFolder(std::string_view path) {
  struct stat status {};
  return ::stat(NativePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace qlx::platform
