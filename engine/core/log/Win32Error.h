#pragma once

#include <cstdint>
#include <string>

#include "engine/core/log/Log.h"

namespace qlx {

// A system error number that a log line shows as "{WinAPI: <the system's message>}".
class Win32Error : public Log::Error {
 public:
  explicit Win32Error(int32_t code) : code_(code) {}
  // The calling thread's last system error.
  static Win32Error Last();

  int32_t GetCode() const { return code_; }
  std::string GetText() const override;

  // "WinAPI: " + message, every carriage return and line feed removed.
  static std::string ComposeText(const std::string& message);

 private:
  int32_t code_;
};

// SDL's last error text.
std::string GetSDLError();

}  // namespace qlx
