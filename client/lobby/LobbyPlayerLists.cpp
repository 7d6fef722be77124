/*
 * Turns a sorted block of player tags into list rows, and a selected row into the state of the
 * buttons under the list. BuildPlayerListRows() filters the tags and returns the nicks in row
 * order; PlayerActionsFor() later uses a row's tag as an index into those same nicks, so rows and
 * nicks must be kept together. Everything needed comes in through the arguments, and no screen
 * component is touched here.
 */
#include "client/lobby/LobbyPlayerLists.h"

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"

namespace qlx {

namespace {

// The widest valid nick's line (cut, "...", level, icons) within the list's 180-pixel cells.
constexpr float kNickWidth = 150.0f;
// A mask of three bits; having any one of them gives the staff limit.
constexpr uint16_t kListStaff = 0x00C8;
constexpr int32_t kStaffIgnoreLimit = 1000;
constexpr size_t kTabHintLimit = 500;
constexpr size_t kButtonHintLimit = 1000;

bool HiddenFromLocationList(const PlayerTag& tag, const PlayerListSource& source, int32_t own) {
  if (source.ignorePlayerList && source.ignored != nullptr && source.ignored->FindByNick(tag.nick))
    return true;
  if ((tag.flags & PlayerTag::kFlagInvisible) == 0) return false;
  // A viewer of level 0 sees no invisible player. A viewer of level 2 sees those of level 2 or
  // below, but not one of level 3.
  return own == 0 || PlayerModeratorLevel(tag.flags) > own;
}

// Clan rows get 3 throughout, friend and ignore rows 0. In the location list an outpost side (4 or
// 5) wins over friendship (1).
int32_t RelationCode(int32_t kind, const PlayerTag& tag, const PlayerListSource& source) {
  if (kind == kPlayerListClan) return 3;
  if (kind != kPlayerListLocation) return 0;
  if (source.outpost != nullptr) {
    const int32_t side = source.outpost->FindRegisteredName(tag.nick);
    if (side == 0) return 4;
    if (side == 1) return 5;
  }
  // An ignored nick is no friend.
  return source.friends != nullptr && source.friends->FindByNick(tag.nick) ? 1 : 0;
}

bool StartsAwayPart(int32_t kind, const PlayerTag& tag) {
  if (kind == kPlayerListLocation) return tag.locationState != PlayerTag::kStateLocation;
  if (kind == kPlayerListIgnored) return false;
  return tag.locationState == PlayerTag::kStateOffline;
}

}  // namespace

PlayerListRows BuildPlayerListRows(int32_t kind, const PlayerTagSortedBlock& block,
                                   const PlayerListSource& source) {
  PlayerListRows out;
  const int32_t own = PlayerModeratorLevel(source.viewerFlags);
  const int32_t style = kind == kPlayerListLocation ? 2 : 3;
  bool separated = false;
  for (const IntrusivePtr<PlayerTag>& tag : block.GetTags()) {
    if (!tag) continue;
    if (kind == kPlayerListLocation && HiddenFromLocationList(*tag, source, own)) continue;
    LobbyListRowData row;
    // Taken before the nick is added, so it equals the nick's index. Hidden players leave no gap:
    // with the second of three left out, the tags are 0 and 1.
    row.tag = static_cast<int64_t>(out.nicks.size());
    tag->BuildNickMarkup(row.text, 0, kNickWidth, style, RelationCode(kind, *tag, source));
    if (!separated && StartsAwayPart(kind, *tag)) {
      // Set even if this is the first shown row, so a list that begins with an away player gets no
      // separator further down either.
      separated = true;
      row.separator = !out.nicks.empty();
    }
    tag->BuildHint(row.hint);
    out.nicks.push_back(tag->nick);
    out.rows.push_back(std::move(row));
  }
  return out;
}

PlayerActionButtons PlayerActionsFor(const std::vector<std::string>& nicks, int64_t selectedTag,
                                     const PlayerTagSortedBlock* block, const std::string& ownNick) {
  PlayerActionButtons buttons;
  buttons.info = selectedTag >= 0;
  // The info button needs only a tag of 0 or more. Tag 5 among three nicks therefore shows info
  // alone, without trade, whisper or hints.
  if (selectedTag < 0 || selectedTag >= static_cast<int64_t>(nicks.size()) || block == nullptr)
    return buttons;
  const std::string& nick = nicks[static_cast<size_t>(selectedTag)];
  const IntrusivePtr<PlayerTag> tag = block->FindByNick(nick);
  // The player may have left the block since the rows were built.
  if (!tag) return buttons;
  const bool other = nick != ownNick;
  buttons.privateSay = other;
  buttons.trade = other && tag->locationState == PlayerTag::kStateLocation;
  buttons.hints = true;
  const std::u16string shown = StripAllMarkup(WidenString(nick));
  buttons.tradeHint = FormatText(Localize(u"$hierarchy.Screen.Main.trade_with"), {shown}, kButtonHintLimit);
  buttons.whisperHint = FormatText(Localize(u"$hierarchy.Screen.Main.whisper_to"), {shown}, kButtonHintLimit);
  return buttons;
}

std::u16string FriendTabHint(size_t friends, int32_t limit) {
  return FormatText(Localize(u"$hierarchy.Screen.Main.playerlist_friend"), {friends, limit}, kTabHintLimit);
}

std::u16string IgnoreTabHint(size_t ignored, uint16_t viewerFlags, int32_t ability) {
  const int32_t limit = (viewerFlags & kListStaff) != 0 ? kStaffIgnoreLimit : ability;
  return FormatText(Localize(u"$hierarchy.Screen.Main.playerlist_ignore"), {ignored, limit}, kTabHintLimit);
}

}  // namespace qlx
