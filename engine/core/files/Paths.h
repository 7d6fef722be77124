#pragma once

#include <string>
#include <string_view>

namespace qlx {

// The form every resource lookup uses: lower case (A–Z only), "data" in front of a leading "/" or "\", and
// "\" as separator. A path below a native root (see platform/NativePath.h) only has "/" turned into "\".
std::string NormalizeResourcePath(std::string_view path);

// Whether a normalised path stays inside its root once "." and ".." are resolved: the data folder for a path
// that starts there, the working folder for another relative path, a native root for a native one.
bool StaysInsideItsRoot(std::string_view normalized);

// Whether a name from outside (a maker, game or nick name) may become one folder or file name: not empty, no
// separator, no "..", no leading dot, no control character.
bool IsPlainName(std::string_view name);

// a, then (when b is not empty) a "\" unless a is empty, a ends with a separator or b begins with one, then
// b.
std::u16string JoinPath(std::u16string_view a, std::u16string_view b);

// File operations on wide paths; "/" and "\" both separate.
bool DeleteFileByName(std::u16string_view path);
// Fails when the target exists.
bool RenameFile(std::u16string_view from, std::u16string_view to);
// Creates every missing folder of the path, in order (each readable only by the user); false for an empty
// path or as soon as one cannot be created.
bool CreateDirectories(std::u16string_view path);

// A name that may become part of a data path: letters, digits, "-", "_" and "."; not empty, not starting
// with ".".
bool IsPlainDataName(std::string_view name);

}  // namespace qlx
