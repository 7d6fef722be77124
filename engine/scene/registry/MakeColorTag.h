#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// The process-wide reset tag of rich-text colour markup, "#{!}".
const std::u16string& ColorResetTag();

// "#{!0x" + the colour in upper-case hexadecimal without leading zeros + "}" + text + "#{!}".
std::u16string MakeColorTag(const std::u16string& text, uint32_t color);

}  // namespace qlx
