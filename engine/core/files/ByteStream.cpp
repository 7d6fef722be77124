/*
 * Turns values into bytes and back over a BaseFile. The operators for numbers funnel into
 * WriteValue and ReadValue, which copy the value's memory as it stands, and those for strings into
 * WriteString and ReadString, which put a length before the characters. Short reads do not stop a
 * chain of operators; they set the file's sticky error flag, so a caller can read a whole record
 * and check HasReadError once at the end.
 */
#include "engine/core/files/ByteStream.h"

#include <algorithm>
#include <cstring>

#include "engine/core/files/BaseFile.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

// Shared by readers and writers and not recorded in the data: a string must be read under the
// setting it was written with, or the prefix is taken at the wrong width and everything after it
// shifts.
bool ShortStringsSwitch = true;

namespace {

constexpr uint32_t kShortLimit = 65535;

template <typename T>
BaseFile& WriteValue(BaseFile& file, T value) {
  file.Write(&value, sizeof(T));
  return file;
}

// Reads sizeof(T) bytes over the destination; false (flag set) when fewer arrived.
bool ReadBytes(BaseFile& file, void* destination, int32_t count) {
  const int32_t got = file.Read(destination, count);
  if (got >= count) return true;
  file.SetReadError();
  return false;
}

// Reads into a zeroed temporary, so a short read never mixes old bytes of value into the result.
// If only 01 02 remain for a uint32_t, the result is 0x0201 and the error flag is set.
template <typename T>
BaseFile& ReadValue(BaseFile& file, T& value) {
  T read{};
  ReadBytes(file, &read, sizeof(T));
  value = read;
  return file;
}

// Never negative, even when a seek has left the position beyond the end; UnitsToRead casts the
// result to unsigned, where a negative number would become huge.
int32_t Remaining(BaseFile& file) { return std::max(0, file.GetSize() - file.GetPosition()); }

uint32_t ReadLength(BaseFile& file) {
  if (ShortStringsSwitch) {
    uint16_t length = 0;
    file >> length;
    return length;
  }
  uint32_t length = 0;
  file >> length;
  return length;
}

// How many units to allocate for a string announced with length units of unitSize bytes. A 16-bit
// length is bounded and kept; a 32-bit one is cut to what the file still holds.
uint32_t UnitsToRead(BaseFile& file, uint32_t length, uint32_t unitSize) {
  if (ShortStringsSwitch) return length;
  // The prefix counts characters, so the bytes left are divided by the character size: a UTF-16
  // string announced as 1000 units with 300 bytes left is cut to 150. Without this a damaged
  // prefix could ask for gigabytes.
  const uint32_t available = static_cast<uint32_t>(Remaining(file)) / unitSize;
  if (length <= available) return length;
  file.SetReadError();
  LogLine(LogLevel::Error) << "operator>>: string length out of range: " << length;
  return available;
}

// The old contents are dropped before the length is read, so a zero length or a prefix that cannot
// be read leaves an empty string.
template <typename String>
BaseFile& ReadString(BaseFile& file, String& value) {
  using Unit = typename String::value_type;
  value.clear();
  const uint32_t length = ReadLength(file);
  if (length == 0) return file;
  const uint32_t units = UnitsToRead(file, length, sizeof(Unit));
  // Sized and zeroed before the read, since ReadBytes writes straight into the string's storage;
  // whatever does not arrive stays zero.
  value.assign(units, Unit{0});
  if (units > 0) ReadBytes(file, value.data(), static_cast<int32_t>(units * sizeof(Unit)));
  return file;
}

// Writes the number of units, not bytes, then the units without a terminator: with the short
// prefix u"abc" becomes 03 00 and six more bytes. An overlong string is logged and cut to the
// limit, so prefix and data still agree.
template <typename String>
BaseFile& WriteString(BaseFile& file, const String& value) {
  using Unit = typename String::value_type;
  size_t length = value.size();
  // The long limit is divided by the unit size because Write takes its byte count as int32_t:
  // 1073741823 UTF-16 units make 2147483646 bytes, which still fits.
  const size_t limit = ShortStringsSwitch ? kShortLimit : BaseFile::kMaxPosition / sizeof(Unit);
  if (length > limit) {
    LogLine(LogLevel::Error) << "operator<<: string too long: " << static_cast<uint64_t>(length);
    length = limit;
  }
  if (ShortStringsSwitch) {
    file << static_cast<uint16_t>(length);
  } else {
    file << static_cast<uint32_t>(length);
  }
  if (length != 0) file.Write(value.data(), static_cast<int32_t>(length * sizeof(Unit)));
  return file;
}

}  // namespace

BaseFile& operator<<(BaseFile& file, bool value) { return WriteValue<uint8_t>(file, value ? 1 : 0); }
BaseFile& operator<<(BaseFile& file, char value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, int8_t value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, uint8_t value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, int16_t value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, uint16_t value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, int32_t value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, uint32_t value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, int64_t value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, uint64_t value) { return WriteValue(file, value); }
BaseFile& operator<<(BaseFile& file, float value) { return WriteValue(file, value); }

// Four bytes in all, x before y. The coordinates are narrowed to 16 bits, so values outside -32768
// to 32767 do not survive the round trip.
BaseFile& operator<<(BaseFile& file, const CellPoint& value) {
  return file << static_cast<int16_t>(value.x) << static_cast<int16_t>(value.y);
}

BaseFile& operator<<(BaseFile& file, const std::pair<uint8_t, uint8_t>& value) {
  return file << value.first << value.second;
}

BaseFile& operator<<(BaseFile& file, const std::string& value) { return WriteString(file, value); }
BaseFile& operator<<(BaseFile& file, const std::u16string& value) { return WriteString(file, value); }

BaseFile& operator>>(BaseFile& file, bool& value) {
  uint8_t byte = 0;
  file >> byte;
  // Any nonzero byte counts as true; a missing byte stays 0 and so gives false.
  value = byte != 0;
  return file;
}

BaseFile& operator>>(BaseFile& file, char& value) { return ReadValue(file, value); }
BaseFile& operator>>(BaseFile& file, int8_t& value) { return ReadValue(file, value); }
BaseFile& operator>>(BaseFile& file, uint8_t& value) { return ReadValue(file, value); }
BaseFile& operator>>(BaseFile& file, int16_t& value) { return ReadValue(file, value); }
BaseFile& operator>>(BaseFile& file, uint16_t& value) { return ReadValue(file, value); }
BaseFile& operator>>(BaseFile& file, int32_t& value) { return ReadValue(file, value); }
BaseFile& operator>>(BaseFile& file, uint32_t& value) { return ReadValue(file, value); }
BaseFile& operator>>(BaseFile& file, int64_t& value) { return ReadValue(file, value); }
BaseFile& operator>>(BaseFile& file, uint64_t& value) { return ReadValue(file, value); }

BaseFile& operator>>(BaseFile& file, float& value) {
  // Straight into the destination: bytes that do not arrive keep their old values.
  ReadBytes(file, &value, sizeof(float));
  return file;
}

BaseFile& operator>>(BaseFile& file, CellPoint& value) {
  int16_t x = 0;
  int16_t y = 0;
  file >> x >> y;
  value.x = x;
  value.y = y;
  return file;
}

BaseFile& operator>>(BaseFile& file, std::string& value) { return ReadString(file, value); }
BaseFile& operator>>(BaseFile& file, std::u16string& value) { return ReadString(file, value); }

}  // namespace qlx
