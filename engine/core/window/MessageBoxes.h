#pragma once

#include <string>

#include "platform/MessageBox.h"

namespace qlx {

// Shows a message box (UTF-8 texts) and answers the button pressed. When no box can be shown (no display,
// or QLX_MESSAGEBOX=log) it logs "MessageBox: " + caption + ": " + text at the icon's level and answers
// the default button.
platform::MessageBoxAnswer ShowMessageBox(
    const std::string& caption, const std::string& text, platform::MessageBoxIcon icon,
    platform::MessageBoxButtons buttons,
    platform::MessageBoxAnswer default_answer = platform::MessageBoxAnswer::Ok);

}  // namespace qlx
