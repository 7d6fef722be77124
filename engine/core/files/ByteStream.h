#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/base/Vector2.h"

namespace qlx {

static_assert(std::endian::native == std::endian::little,
              "the byte streams are the machine's little-endian bytes");

class BaseFile;

// String length prefixes: 16 bits when on (the program's setting), 32 bits when off.
extern bool ShortStringsSwitch;

// Little-endian records over a file. A reader that gets fewer bytes than it asked for sets the file's
// read-error flag; the missing high bytes of integers read as zero, a float keeps its old bytes and a
// string keeps its announced length, zero-filled.
BaseFile& operator<<(BaseFile& file, bool value);
BaseFile& operator<<(BaseFile& file, char value);
BaseFile& operator<<(BaseFile& file, int8_t value);
BaseFile& operator<<(BaseFile& file, uint8_t value);
BaseFile& operator<<(BaseFile& file, int16_t value);
BaseFile& operator<<(BaseFile& file, uint16_t value);
BaseFile& operator<<(BaseFile& file, int32_t value);
BaseFile& operator<<(BaseFile& file, uint32_t value);
BaseFile& operator<<(BaseFile& file, int64_t value);
BaseFile& operator<<(BaseFile& file, uint64_t value);
BaseFile& operator<<(BaseFile& file, float value);
BaseFile& operator<<(BaseFile& file, const CellPoint& value);
// The byte pair has no reader.
BaseFile& operator<<(BaseFile& file, const std::pair<uint8_t, uint8_t>& value);
BaseFile& operator<<(BaseFile& file, const std::string& value);
BaseFile& operator<<(BaseFile& file, const std::u16string& value);

BaseFile& operator>>(BaseFile& file, bool& value);
BaseFile& operator>>(BaseFile& file, char& value);
BaseFile& operator>>(BaseFile& file, int8_t& value);
BaseFile& operator>>(BaseFile& file, uint8_t& value);
BaseFile& operator>>(BaseFile& file, int16_t& value);
BaseFile& operator>>(BaseFile& file, uint16_t& value);
BaseFile& operator>>(BaseFile& file, int32_t& value);
BaseFile& operator>>(BaseFile& file, uint32_t& value);
BaseFile& operator>>(BaseFile& file, int64_t& value);
BaseFile& operator>>(BaseFile& file, uint64_t& value);
BaseFile& operator>>(BaseFile& file, float& value);
BaseFile& operator>>(BaseFile& file, CellPoint& value);
BaseFile& operator>>(BaseFile& file, std::string& value);
BaseFile& operator>>(BaseFile& file, std::u16string& value);

}  // namespace qlx
