#pragma once

#include <string_view>

namespace qlx::platform {

// File operations on UTF-8 paths; either separator is accepted.

// Deletes a file; true on success.
bool DeleteFile(std::string_view path);
// Renames a file; fails when the target exists.
bool RenameNoReplace(std::string_view from, std::string_view to);
// Creates one folder, readable only by the user (0700); false when it cannot be created or exists.
bool MakeFolder(std::string_view path);
bool Exists(std::string_view path);
bool IsFolder(std::string_view path);
// A symbolic link (whatever it points at).
bool IsLink(std::string_view path);
// A regular file (not a link, folder or device) that belongs to the current user.
bool IsOwnRegularFile(std::string_view path);

}  // namespace qlx::platform
