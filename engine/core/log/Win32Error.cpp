/*
 * Turns system and SDL errors into text fit for the log.
 */
#include "engine/core/log/Win32Error.h"

#include <SDL_error.h>

#include <algorithm>

#include "platform/ErrorText.h"

namespace qlx {

// Call it right after the failing call, since a later system call may replace the code.
Win32Error Win32Error::Last() { return Win32Error(platform::LastError()); }

std::string Win32Error::GetText() const { return ComposeText(platform::ErrorText(code_)); }

std::string Win32Error::ComposeText(const std::string& message) {
  std::string text = "WinAPI: " + message;
  // A line break inside the message would split one log line into several.
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

std::string GetSDLError() {
  const char* error = SDL_GetError();
  // Building a std::string from a null pointer is undefined, so null becomes an empty text.
  return error != nullptr ? std::string(error) : std::string();
}

}  // namespace qlx
