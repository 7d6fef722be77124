#pragma once

#include <string>

namespace qlx {

// The per-user folders a storage folder may lie in, in the order they are
// tried.
enum class SpecialFolderId { UserConfig, UserData };

// The storage folder for a maker and a game: the first writable of
// SpecialFolder(UserConfig|UserData)/maker/game/, created 0700. It ends with
// "/" and becomes a native root. When none is writable: the message box "Unable
// to find suitable folder to save data" and an empty path. A maker or game name
// that is not a plain name (IsPlainName) is refused with a log line: empty path.
std::u16string StoragePath(const std::string& maker, const std::string& game);

// $XDG_CONFIG_HOME or $XDG_DATA_HOME (each with its default below HOME); empty
// when neither is set.
std::u16string SpecialFolder(SpecialFolderId id);

// SpecialFolder(id), or "data" when that is empty, joined with the relative
// path, ending with a separator; every missing folder on the way is created.
std::u16string FolderUnder(SpecialFolderId id, const std::u16string& relative);

// Whether a 5-byte "writetest.dat" can be written (and is then deleted) in the
// folder.
bool IsFolderWritable(const std::u16string& folder);

}  // namespace qlx
