/*
 * Computes MD5 digests of byte streams, strings and files. Update cuts the input into 64-byte
 * blocks and hands each to Transform, which folds it into the four state words; a partial block
 * waits in the buffer. Final pads through Update itself and reads the digest out of the state. It
 * does not reset anything, so each message needs a new object.
 */
#include "engine/core/files/Md5.h"

#include <cstring>

#include "engine/core/files/File.h"

namespace qlx {

namespace {

// One constant for each of the 64 steps, indexed by the same i as kShift.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Count must be 1 to 31, since a shift by 32 is undefined for a 32-bit value; the entries of
// kShift run from 4 to 23.
uint32_t RotateLeft(uint32_t value, uint32_t count) { return (value << count) | (value >> (32 - count)); }

}  // namespace

Md5::Md5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

void Md5::Transform(const uint8_t block[64]) {
  uint32_t words[16];
  // Words are assembled low byte first, whatever the machine's byte order: 01 02 03 04 becomes
  // 0x04030201.
  for (int i = 0; i < 16; ++i) {
    words[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;
  }
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f;
    uint32_t g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Picks the message word for this step. The multipliers 5, 3 and 7 are odd, so a round of 16
      // steps uses each word once, in a different order: step 17 takes (5 * 17 + 1) % 16 = word 6.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    // Must be computed before the shuffle below, which overwrites a. The shuffle runs from d back
    // to b so that each old value is copied before it is replaced.
    const uint32_t rotated = RotateLeft(a + f + kSine[i] + words[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  // Added to the old state rather than stored over it, which chains each block to those before it.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void Md5::Update(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Bytes waiting in the buffer, derived from the total length instead of being kept separately.
  // With 60 waiting, an Update of 100 takes 4 to fill the block, transforms one full block
  // directly and leaves 32 in the buffer.
  size_t used = length_ % 64;
  length_ += size;
  if (used != 0) {
    const size_t take = std::min(size, 64 - used);
    std::memcpy(buffer_.data() + used, bytes, take);
    bytes += take;
    size -= take;
    used += take;
    if (used < 64) return;
    Transform(buffer_.data());
  }
  for (; size >= 64; size -= 64, bytes += 64) Transform(bytes);
  // The buffer is empty at this point, so the remainder goes to its start.
  if (size > 0) std::memcpy(buffer_.data(), bytes, size);
}

Md5::Digest Md5::Final() {
  // Taken before padding, because the padding also passes through Update and raises length_.
  const uint64_t bits = length_ * 8;
  const uint8_t pad = 0x80;
  Update(&pad, 1);
  // Zeros run until 8 bytes are left in a block for the bit count. A 3-byte message gets 0x80 and
  // 52 zeros, one block in all; a 60-byte one has no room left and needs 59 zeros and a second
  // block.
  const uint8_t zero = 0;
  while (length_ % 64 != 56) Update(&zero, 1);
  uint8_t tail[8];
  for (int i = 0; i < 8; ++i) tail[i] = uint8_t(bits >> (8 * i));
  Update(tail, 8);
  Digest digest;
  for (int i = 0; i < 16; ++i) digest[i] = uint8_t(state_[i / 4] >> (8 * (i % 4)));
  return digest;
}

std::string Md5::ToHex(const Digest& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (uint8_t byte : digest) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 15]);
  }
  return text;
}

std::string Md5::HashString(const std::string& text, bool hex) {
  Md5 md5;
  md5.Update(text.data(), text.size());
  const Digest digest = md5.Final();
  if (hex) return ToHex(digest);
  // Raw digest bytes may include zeros, so the result must be used by its size, not as a C string.
  return std::string(digest.begin(), digest.end());
}

std::string Md5::HashFile(const std::u16string& path) {
  File file;
  if (!file.Open(path, File::kModeRead)) return "-1";
  Md5 md5;
  // Holds 16 whole MD5 blocks, so full reads are transformed in place without passing through the
  // buffer.
  uint8_t block[1024];
  for (int32_t read = file.Read(block, sizeof block); read > 0; read = file.Read(block, sizeof block)) {
    md5.Update(block, size_t(read));
  }
  file.Close();
  return ToHex(md5.Final());
}

}  // namespace qlx
