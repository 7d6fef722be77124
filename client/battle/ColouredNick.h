#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

// "#{!<colour as unsigned decimal>}<nick>#{!}" with the team colour of the index (0xFFFFFFFF outside the
// table). The nick is outside text: its markup is stripped first, so it can neither close the colour nor
// open a link.
std::u16string BuildColouredNick(std::u16string_view nick, int32_t colourIndex);

}  // namespace qlx
