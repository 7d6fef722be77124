/*
 * Brings resource paths to one lookup form, decides from the text alone whether a path or name is
 * acceptable, and runs file operations on wide paths. StaysInsideItsRoot expects the output of
 * NormalizeResourcePath and does not touch the disk. The file operations convert to UTF-8 and
 * leave the work to the platform layer.
 */
#include "engine/core/files/Paths.h"

#include <algorithm>
#include <vector>

#include "engine/core/files/DataFolder.h"
#include "engine/core/text/TextConversion.h"
#include "platform/FileSystem.h"
#include "platform/NativePath.h"

namespace qlx {

namespace {

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.';
}

}  // namespace

std::string NormalizeResourcePath(std::string_view path) {
  if (path.empty()) return {};
  std::string normalized;
  if (platform::IsNativePath(path)) {
    normalized = path;
  } else {
    // Lower-casing comes before the folder name is put in front: "/Img/A.png" ends up as
    // "data\img\a.png".
    normalized = ToLower(path);
    if (normalized[0] == '/' || normalized[0] == '\\') normalized.insert(0, kDataFolderName);
  }
  std::replace(normalized.begin(), normalized.end(), '/', '\\');
  return normalized;
}

// Resolves the components on a stack. The floor is the depth ".." may not pop below: "a\..\b"
// passes, while "data\..\b" fails because "data" raises the floor to 1.
bool StaysInsideItsRoot(std::string_view normalized) {
  const bool native = platform::IsNativePath(normalized);
  std::vector<std::string_view> kept;
  size_t floor = 0;
  size_t start = 0;
  while (start <= normalized.size()) {
    size_t end = normalized.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = normalized.size();
    const std::string_view component = normalized.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (kept.size() <= floor) return false;
      kept.pop_back();
      continue;
    }
    kept.push_back(component);
    if (!native && kept.size() == 1 && component == kDataFolderName) floor = 1;
  }
  if (!native) return true;
  // A native path can climb out of its root without emptying the stack, so the resolved path is
  // rebuilt and tested again.
  std::string resolved;
  for (std::string_view component : kept) resolved.append("/").append(component);
  return platform::IsNativePath(resolved);
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.find("..") != std::string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Without the cast, UTF-8 bytes above 127 would be negative where char is signed and would
    // count as control characters.
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127;
  });
}

std::u16string JoinPath(std::u16string_view a, std::u16string_view b) {
  std::u16string joined(a);
  if (b.empty()) return joined;
  if (!a.empty() && !IsSeparator(a.back()) && !IsSeparator(b.front())) joined.push_back(u'\\');
  joined.append(b);
  return joined;
}

bool DeleteFileByName(std::u16string_view path) { return platform::DeleteFile(WideToUtf8(path)); }

bool RenameFile(std::u16string_view from, std::u16string_view to) {
  return platform::RenameNoReplace(WideToUtf8(from), WideToUtf8(to));
}

bool CreateDirectories(std::u16string_view path) {
  if (path.empty()) return false;
  std::string full = WideToUtf8(path);
  // The closing separator makes the loop reach the last folder too: "a/b" gives the prefixes "a/"
  // and "a/b\".
  if (!IsSeparator(static_cast<char16_t>(full.back()))) full.push_back('\\');
  for (size_t i = 0; i < full.size(); ++i) {
    if (!IsSeparator(static_cast<char16_t>(full[i]))) continue;
    const std::string prefix = full.substr(0, i + 1);
    if (platform::IsFolder(prefix)) continue;
    // The second IsFolder accepts a folder that someone else created between the check and
    // MakeFolder.
    if (!platform::MakeFolder(prefix) && !platform::IsFolder(prefix)) return false;
  }
  return true;
}

bool IsPlainDataName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    if (!IsNameCharacter(c)) return false;
  }
  return true;
}

}  // namespace qlx
