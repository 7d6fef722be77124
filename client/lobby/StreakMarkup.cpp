/*
 * Repeats one icon tag for a short streak and writes it once with the number for a longer one;
 * zero or a negative count gives an empty string.
 */
#include "client/lobby/StreakMarkup.h"

#include <string_view>

namespace qlx {

std::u16string StreakMarkup(int32_t count) {
  constexpr std::u16string_view kIcon = u"#{ap}";
  std::u16string out;
  if (count < 4) {
    for (int32_t i = 0; i < count; ++i) out += kIcon;
    return out;
  }
  out = kIcon;
  out += u'x';
  for (const char c : std::to_string(count)) out += static_cast<char16_t>(c);
  return out;
}

}  // namespace qlx
