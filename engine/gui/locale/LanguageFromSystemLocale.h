#pragma once

#include <cstdint>
#include <string_view>

namespace qlx {

// The language index of the system's locale name (SystemLocaleName); 0 (English) for any other.
int32_t LanguageFromSystemLocale();

// The language index of a locale name "language[_TERRITORY][.codeset][@modifier]"; "C", "POSIX", an
// empty or unknown name give 0.
int32_t LanguageFromLocaleName(std::string_view name);

}  // namespace qlx
