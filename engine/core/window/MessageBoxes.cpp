/*
 * Passes a message box request to the platform layer and, when no box could be shown, writes the
 * text to the log so that the message still leaves a trace.
 */
#include "engine/core/window/MessageBoxes.h"

#include "engine/core/log/LogLine.h"

namespace qlx {

platform::MessageBoxAnswer ShowMessageBox(const std::string& caption, const std::string& text,
                                          platform::MessageBoxIcon icon, platform::MessageBoxButtons buttons,
                                          platform::MessageBoxAnswer default_answer) {
  const auto result = platform::ShowMessageBox(caption, text, icon, buttons, default_answer);
  if (!result.shown) {
    // Any icon other than Error and Warning logs at Info level.
    const LogLevel& level = icon == platform::MessageBoxIcon::Error     ? LogLevel::Error
                            : icon == platform::MessageBoxIcon::Warning ? LogLevel::Warning
                                                                        : LogLevel::Info;
    LogLine(level) << "MessageBox: " << caption << ": " << text;
  }
  return result.answer;
}

}  // namespace qlx
