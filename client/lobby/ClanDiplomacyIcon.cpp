/*
 * Looks up the clan's diplomacy entry and turns its state into icon markup: state 3 gives
 * "#{dip3}".
 */
#include "client/lobby/ClanDiplomacyIcon.h"

#include "engine/core/text/TextConversion.h"
#include "game/model/ClanDiplomacyTagBlock.h"

namespace qlx {

void ClanDiplomacyIcon(std::u16string& out, int16_t clanId, int16_t viewerClanId,
                       const ClanDiplomacyTagBlock* diplomacy) {
  // Cleared first, so the early returns leave no icon from an earlier call.
  out.clear();
  if (viewerClanId == 0 || diplomacy == nullptr) return;
  const IntrusivePtr<ClanDiplomacyTag> entry = diplomacy->Find(clanId);
  if (!entry || entry->state == 0) return;
  out = u"#{dip" + WidenString(std::to_string(entry->state)) + u"}";
}

}  // namespace qlx
