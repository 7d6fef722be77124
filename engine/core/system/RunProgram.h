#pragma once

#include <string>

namespace qlx {

// Opens a web address in the desktop's browser. Only "http://" and "https://" addresses without blanks or
// control characters are opened, as one argument of xdg-open without a shell; anything else logs
// "RunProgram: refused: " with the scheme and does nothing. Query values are the caller's to percent-encode.
void RunProgram(const std::string& target);
// Whether RunProgram would open the target.
bool IsOpenableWebAddress(const std::string& target);

// Opens an existing local folder with the desktop's file manager; anything else is refused with a log line.
void OpenLocalFolder(const std::u16string& path);

}  // namespace qlx
