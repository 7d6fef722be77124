#pragma once

#include <cstdint>
#include <string>

namespace qlx {

class ClanDiplomacyTagBlock;

// The relation icon of a clan towards the viewer's clan: "#{dip<level>}" for an entry of a level other
// than 0; empty for a viewer without clan (viewerClanId 0), without the block or without an entry.
void ClanDiplomacyIcon(std::u16string& out, int16_t clanId, int16_t viewerClanId,
                       const ClanDiplomacyTagBlock* diplomacy);

}  // namespace qlx
