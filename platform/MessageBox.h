#pragma once

#include <string>

namespace qlx::platform {

enum class MessageBoxIcon { Information, Warning, Error };
enum class MessageBoxButtons { Ok, YesNo };
enum class MessageBoxAnswer { Ok, Yes, No };

struct MessageBoxResult {
  MessageBoxAnswer answer = MessageBoxAnswer::Ok;
  bool shown = false;  // false: nothing was shown and the answer is the default one
};

// Shows a modal SDL message box (UTF-8 texts) and answers the button pressed. With the environment
// variable QLX_MESSAGEBOX=log, or when SDL cannot show a box, nothing is shown: the answer is the default
// button (Ok, or `default_answer` for Yes/No) and `shown` is false, so the caller can log the texts.
// QLX_MESSAGEBOX=yes or =no likewise shows nothing and answers that button of a Yes/No box.
MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxIcon icon,
                                MessageBoxButtons buttons,
                                MessageBoxAnswer default_answer = MessageBoxAnswer::Ok);

}  // namespace qlx::platform
