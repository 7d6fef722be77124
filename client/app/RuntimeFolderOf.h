#pragma once

#include <string>

namespace qlx {

// The runtime folder for the locks of `user` (a class name for the log line); empty, with one warning
// naming why, when the folder is unsafe: then no lock is used.
std::string RuntimeFolderOf(const std::string& user);

}  // namespace qlx
