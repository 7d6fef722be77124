#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qlx {

// One MD5 computation (RFC 1321): Update any number of times, then Final once.
class Md5 {
 public:
  using Digest = std::array<uint8_t, 16>;

  Md5();
  void Update(const void* data, size_t size);
  Digest Final();

  // MD5 of the bytes of text: 32 lower-case hex digits when hex is set, else the 16 raw digest bytes.
  static std::string HashString(const std::string& text, bool hex);
  // MD5 of a file's bytes as 32 hex digits; "-1" when the file cannot be opened.
  static std::string HashFile(const std::u16string& path);
  static std::string ToHex(const Digest& digest);

 private:
  void Transform(const uint8_t block[64]);

  std::array<uint32_t, 4> state_;
  uint64_t length_ = 0;  // bytes fed so far
  std::array<uint8_t, 64> buffer_{};
};

}  // namespace qlx
