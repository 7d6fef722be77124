#pragma once

#include <string_view>

namespace qlx {

// The characters a nick may consist of.
inline constexpr std::u16string_view NickAlphabet =
    u"qwertyuiopasdfghjklzxcvbnm_QWERTYUIOPASDFGHJKLZXCVBNM1234567890-";

}  // namespace qlx
