#pragma once

#include <string>
#include <vector>

namespace qlx {

// Appends to `list` every file of `folder` whose name ends with `suffix`
// (exact; empty matches all), as JoinPath(folder, name), sorted byte-wise per
// folder. Folders are never listed; with `recursive` they are descended into,
// but a link to a folder is never entered. A folder that cannot be listed logs
// "enum_files: " with the folder and the error and adds nothing.
void enum_files(const std::u16string& folder, const std::u16string& suffix, std::vector<std::u16string>& list,
                bool recursive);

}  // namespace qlx
