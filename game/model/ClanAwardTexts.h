#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// "$hierarchy.clan.award" and the id.
std::u16string ClanAwardNameKey(int32_t id);
// "#{clanaward" id "}", or "s}" at the end when small.
std::u16string ClanAwardIconMarkup(int32_t id, bool large);
// The award's condition text; empty for an id without one.
std::u16string ClanAwardHintText(int32_t id);

}  // namespace qlx
