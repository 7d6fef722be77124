#pragma once

#include <string>

namespace qlx {

// The information popup for errors: logs the text as a warning when asked, shows it (font 1, shadow
// type 0) on top of the stack and, with relaunch, returns to the loader however the popup is closed.
void ShowMessagePopup(const std::u16string& text, bool logIt, bool relaunch);

}  // namespace qlx
