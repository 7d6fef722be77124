#pragma once

#include <cstdint>
#include <string>

#include "tools/testpeer/FrameBuilder.h"

namespace qlx::testpeer {

// The servers' own little-endian body writer, apart from the client's stream operators.
class WireWriter {
 public:
  WireWriter& U8(uint8_t value);
  WireWriter& U16(uint16_t value);
  WireWriter& I16(int16_t value) { return U16(static_cast<uint16_t>(value)); }
  WireWriter& I32(int32_t value);
  WireWriter& U32(uint32_t value) { return I32(static_cast<int32_t>(value)); }
  WireWriter& I64(int64_t value);
  // The IEEE single-precision bits.
  WireWriter& F32(float value);
  // uint16 byte length, then the bytes.
  WireWriter& Str(const std::string& value);
  // uint16 length in UTF-16 units, then two bytes each.
  WireWriter& WStr(const std::u16string& value);
  WireWriter& Raw(const Bytes& bytes);

  const Bytes& Get() const { return bytes_; }

 private:
  Bytes bytes_;
};

// The servers' reader of a request body: each read that runs past the end marks the reader failed.
class WireReader {
 public:
  explicit WireReader(Bytes bytes) : bytes_(std::move(bytes)) {}

  uint8_t U8();
  uint16_t U16();
  int32_t I32();
  int64_t I64();
  std::string Str();
  std::u16string WStr();

  bool Failed() const { return failed_; }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  bool Take(size_t count, uint64_t& value);

  Bytes bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace qlx::testpeer
