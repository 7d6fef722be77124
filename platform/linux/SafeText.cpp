/*
 * Builds text in a fixed buffer owned by the caller, without allocating. Text that does not fit is
 * cut, and the buffer stays terminated unless its capacity is zero. The number methods format into
 * small local arrays and pass through Append, which enforces the limit.
 */
#include "platform/SafeText.h"

namespace qlx::platform {

SafeText::SafeText(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {
  if (capacity_ > 0) buffer_[0] = '\0';
}

SafeText& SafeText::Append(const char* text, size_t length) {
  if (capacity_ == 0) return *this;
  // One byte is reserved for the terminator: a capacity of 4 takes 3 characters.
  for (size_t i = 0; i < length && size_ + 1 < capacity_; ++i) buffer_[size_++] = text[i];
  buffer_[size_] = '\0';
  return *this;
}

SafeText& SafeText::Append(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return Append(text, length);
}

SafeText& SafeText::AppendDecimal(uint64_t value, uint32_t min_digits) {
  char digits[24];
  uint32_t count = 0;
  // Runs at least once, so 0 gives "0". Digits come lowest first: 7 with three digits is stored as
  // 7, 0, 0 and reversed to "007".
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && count < sizeof(digits));
  while (count < min_digits && count < sizeof(digits)) digits[count++] = '0';
  char ordered[24];
  for (uint32_t i = 0; i < count; ++i) ordered[i] = digits[count - 1 - i];
  return Append(ordered, count);
}

SafeText& SafeText::AppendSigned(int64_t value) {
  if (value < 0) {
    Append("-", 1);
    // Negating as unsigned is defined even for the lowest int64_t, giving 9223372036854775808.
    return AppendDecimal(0 - static_cast<uint64_t>(value));
  }
  return AppendDecimal(static_cast<uint64_t>(value));
}

SafeText& SafeText::AppendHex(uint64_t value, uint32_t digits) {
  char text[16];
  if (digits > 16) digits = 16;
  for (uint32_t i = 0; i < digits; ++i) {
    // Takes the highest requested digit first; 0x1234 with two digits gives "34".
    const uint32_t nibble = static_cast<uint32_t>(value >> (4 * (digits - 1 - i))) & 0xF;
    text[i] = static_cast<char>(nibble < 10 ? '0' + nibble : 'a' + nibble - 10);
  }
  return Append(text, digits);
}

void SafeText::Clear() {
  size_ = 0;
  if (capacity_ > 0) buffer_[0] = '\0';
}

}  // namespace qlx::platform
