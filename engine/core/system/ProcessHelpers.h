#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx {

// The running program's path; the first command-line argument when the system cannot tell.
std::u16string GetExePath();
// The program's folder with its trailing separator; empty when the path holds no "/" or "\".
std::u16string GetExeFolder();
std::u16string GetExeFolder(const std::u16string& exe_path);

// The process's arguments as it was started, each decoded from UTF-8; empty when they cannot be read.
std::vector<std::u16string> GetCommandLineArgs();

// The id of a running process of the current user, other than this one, whose program has the same file
// name (with extension, compared case-insensitively) as `path`; 0 when there is none.
int32_t FindProcessByExeName(const std::u16string& path);

// Ends a process of the current user. False for 0 and when it cannot be ended; nothing is logged.
bool KillProcess(int32_t id);

}  // namespace qlx
