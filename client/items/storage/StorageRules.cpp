/*
 * Small rules behind the storage screen's pictures, filter, captions and colours. Each works from
 * its arguments and fixed tables and keeps no state, so the screen can ask again at every rebuild.
 */
#include "client/items/storage/StorageRules.h"

#include <cstddef>

#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "game/model/ModelTables.h"
#include "game/model/Stuff.h"

namespace qlx {

std::string_view SlotOverlayNode(int32_t marker) {
  if (marker < 0 || static_cast<size_t>(marker) >= EmptySlotNodeFiles.size()) return {};
  return EmptySlotNodeFiles[static_cast<size_t>(marker)];
}

int32_t GetStuffCategory(const IntrusivePtr<Stuff>& item) {
  if (!item || !item->prototype) return 0;
  // Comes before the kind, so a modified weapon is found under 7 and not under 1.
  if (item->IsModified() || item->prototype->special != 0) return 7;
  switch (item->prototype->GetKind()) {
    case 1:
    case 7:
      return 1;
    case 0:
      return 2;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 5;
    default:
      return 6;
  }
}

bool IsSecondPageAllowed(const SecondPageFacts& facts) {
  // A moderator skips the gamble switch and the level minimum, but still needs the paid flag and
  // the lobby.
  const bool moderator = (facts.playerFlags & kPlayerFlagModerator) != 0;
  return (facts.gambleEnabled || moderator) && (facts.accountFlags & kAccountFlagPaid) != 0 &&
         (facts.playerLevel >= 3 || moderator) && facts.lobbyOnStack;
}

std::u16string StorageWeightCaption(int32_t weight, int32_t limit, bool withLimit) {
  std::string text = Int64ToString(weight);
  if (withLimit) text += "/" + Int64ToString(limit);
  return WidenString(text);
}

// A limit of 0 means no limit. Equality is allowed: 50 of 50 passes, 51 does not.
bool IsOverloaded(int32_t weight, int32_t limit) { return limit != 0 && weight > limit; }

std::u16string StorageCountCaption(int32_t count, int32_t capacity) {
  return WidenString(Int64ToString(count) + "/" + Int64ToString(capacity));
}

uint32_t StorageCountColor(int32_t count, int32_t capacity) {
  return count >= capacity ? kStorageFullCountColor : kStorageCountColor;
}

}  // namespace qlx
