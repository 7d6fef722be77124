#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

// Readers of the values in map data files (the text of a child element or an attribute).

// The leading decimal number, low 16 bits kept: "-1" gives -1.
int16_t TextToInt16(std::string_view text);
// The leading decimal number as int32; 0 when there is none.
int32_t TextToInt32(std::string_view text);
// The leading decimal number, stored as float.
float TextToFloat(std::string_view text);
// "1", "on", "yes", "true" in any case.
bool TextToBool(std::string_view text);
// A generation count ("maxcount"): above 65535 it is clamped with a warning naming `owner`.
int32_t TextToCount(std::string_view text, std::string_view owner);

// A name that may become part of a data path: letters, digits, "-", "_" and "."; not empty, not starting
// with ".".
bool IsPlainDataName(std::string_view name);

}  // namespace qlx
