#pragma once

#include <cstddef>
#include <cstdint>

namespace qlx::platform {

// Text built in a caller's fixed buffer without allocation, safe inside a signal handler. Always
// NUL-terminated; what does not fit is cut off.
class SafeText {
 public:
  SafeText(char* buffer, size_t capacity);

  SafeText& Append(const char* text);
  SafeText& Append(const char* text, size_t length);
  // At least min_digits digits, zero-padded.
  SafeText& AppendDecimal(uint64_t value, uint32_t min_digits = 1);
  SafeText& AppendSigned(int64_t value);
  // Exactly `digits` lower-case hex digits (the low ones).
  SafeText& AppendHex(uint64_t value, uint32_t digits);
  void Clear();

  const char* Data() const { return buffer_; }
  size_t Size() const { return size_; }

 private:
  char* buffer_;
  size_t capacity_;
  size_t size_ = 0;
};

}  // namespace qlx::platform
