#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

inline constexpr int32_t kLanguageCount = 20;

// The languages by index; the index is the language's number everywhere, the name is what the
// configuration stores and what language file names hold.
inline constexpr std::array<std::string_view, kLanguageCount> LanguageNames = {
    "English",    "Deutsch", "Francais",  "Espanol",  "Italiano",  "Portugues", "Svenska",
    "Nederlands", "Chinese", "Korean",    "Japanese", "Polish",    "Russian",   "Ukrainian",
    "Czech",      "Slovak",  "Hungarian", "Romanian", "Bulgarian", "Turkish"};

}  // namespace qlx
