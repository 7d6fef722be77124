/*
 * Lists the direct entries of a folder, sorted by name, and returns 0 or an errno value. Entries
 * are gathered in a local list and then appended to the caller's, whose earlier content stays in
 * place and unsorted. An error midway still delivers what was found before it.
 */
#include "platform/DirectoryListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/NativePath.h"

namespace qlx::platform {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::File;
  if (S_ISDIR(mode)) return EntryKind::Folder;
  if (S_ISLNK(mode)) return EntryKind::Link;
  return EntryKind::Other;
}

}  // namespace

int32_t ListDirectory(const std::string& folder, std::vector<DirectoryEntry>& entries) {
  std::string base = folder.empty() ? std::string(1, '.') : NativePath(folder);
  std::unique_ptr<DIR, DirCloser> dir(::opendir(base.c_str()));
  if (!dir) return errno;
  if (base.back() != '/') base += '/';
  std::vector<DirectoryEntry> found;
  int32_t error = 0;
  for (;;) {
    // readdir answers null both at the end and on failure; only an errno cleared beforehand tells
    // the two apart.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      error = errno;
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry item;
    item.name = name;
    struct stat info {};
    const std::string full = base + name;
    // lstat describes a link itself, whereas stat would report its target and hide the link.
    if (::lstat(full.c_str(), &info) != 0) continue;  // removed while listing
    item.kind = KindOf(info.st_mode);
    if (item.kind == EntryKind::Link) {
      struct stat target {};
      // stat follows the link, so a dangling link or one to a folder gives false.
      item.link_to_file = ::stat(full.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    }
    found.push_back(std::move(item));
  }
  // Names compare byte by byte, independent of locale: "B" comes before "a".
  std::sort(found.begin(), found.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  entries.insert(entries.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  return error;
}

}  // namespace qlx::platform
