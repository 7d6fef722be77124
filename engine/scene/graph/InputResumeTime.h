#pragma once

#include <cstdint>

namespace qlx {

// System-timer milliseconds before which GUI clicks are ignored (set when the window's focus changes).
class InputResumeTime {
 public:
  static uint64_t Get();
  static void Set(uint64_t ms);
  static void ResetForTest();
};

}  // namespace qlx
