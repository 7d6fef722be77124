/*
 * Encodes and decodes message bodies as little-endian integers and length-prefixed strings. Writer
 * calls append to one buffer and return the writer, so they chain in wire order. Reader calls must
 * follow that same order, since the bytes carry no type tags. Integer reads go through Take, which
 * shares one position and a failure flag that stays set, so a caller can read a whole body and
 * check Failed once at the end.
 */
#include "tools/testpeer/WireWriter.h"

#include <bit>

namespace qlx::testpeer {

namespace {

// Lowest byte first: 0x1234 with count 2 appends 0x34, then 0x12.
void PutLittleEndian(Bytes& bytes, uint64_t value, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

WireWriter& WireWriter::U8(uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

WireWriter& WireWriter::U16(uint16_t value) {
  PutLittleEndian(bytes_, value, 2);
  return *this;
}

WireWriter& WireWriter::I32(int32_t value) {
  PutLittleEndian(bytes_, static_cast<uint32_t>(value), 4);
  return *this;
}

WireWriter& WireWriter::I64(int64_t value) {
  PutLittleEndian(bytes_, static_cast<uint64_t>(value), 8);
  return *this;
}

WireWriter& WireWriter::F32(float value) { return I32(std::bit_cast<int32_t>(value)); }

WireWriter& WireWriter::Str(const std::string& value) {
  U16(static_cast<uint16_t>(value.size()));
  bytes_.insert(bytes_.end(), value.begin(), value.end());
  return *this;
}

WireWriter& WireWriter::WStr(const std::u16string& value) {
  U16(static_cast<uint16_t>(value.size()));
  for (char16_t c : value) U16(static_cast<uint16_t>(c));
  return *this;
}

WireWriter& WireWriter::Raw(const Bytes& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// The position never passes the end, so the subtraction cannot wrap. A failed read leaves the
// position alone and the value at 0, which the integer readers then return.
bool WireReader::Take(size_t count, uint64_t& value) {
  value = 0;
  if (failed_ || bytes_.size() - at_ < count) {
    failed_ = true;
    return false;
  }
  for (size_t i = 0; i < count; ++i) value |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
  at_ += count;
  return true;
}

uint8_t WireReader::U8() {
  uint64_t value = 0;
  Take(1, value);
  return static_cast<uint8_t>(value);
}

uint16_t WireReader::U16() {
  uint64_t value = 0;
  Take(2, value);
  return static_cast<uint16_t>(value);
}

int64_t WireReader::I64() {
  uint64_t value = 0;
  Take(8, value);
  return static_cast<int64_t>(value);
}

int32_t WireReader::I32() {
  uint64_t value = 0;
  Take(4, value);
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::string WireReader::Str() {
  uint64_t length = 0;
  // The length prefix stays consumed when the text itself is too short.
  if (!Take(2, length) || bytes_.size() - at_ < length) {
    failed_ = true;
    return std::string();
  }
  std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + length));
  at_ += length;
  return text;
}

std::u16string WireReader::WStr() {
  uint64_t length = 0;
  // Compares whole units: 5 bytes left hold 2, so a length of 3 fails before anything is copied.
  if (!Take(2, length) || (bytes_.size() - at_) / 2 < length) {
    failed_ = true;
    return std::u16string();
  }
  std::u16string text;
  for (uint64_t i = 0; i < length; ++i) {
    uint64_t unit = 0;
    Take(2, unit);
    text.push_back(static_cast<char16_t>(unit));
  }
  return text;
}

}  // namespace qlx::testpeer
