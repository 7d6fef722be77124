#pragma once

#include <string>
#include <string_view>

namespace qlx {

// Replaces a file's contents through a temporary of its own beside it (0600) and a rename, so the old file
// stays intact when anything fails and concurrent writers leave one whole version; a failure logs
// "ReplaceFileContents: " with the path and the error and answers false.
bool ReplaceFileContents(const std::u16string& path, std::string_view bytes);

}  // namespace qlx
