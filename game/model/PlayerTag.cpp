/*
 * Fills a compact tag from a player or from a stream and renders it as a nick line, a nick link or
 * a tooltip. The three Build methods only read the tag, but their result also depends on who is
 * looking: the signed-in player's flags and clan id are fetched from the model hooks on use. They
 * decide, for example, whether an invisible player is marked as such. The nick and the place text
 * are kept as received and stripped of markup only when they are rendered.
 */
#include "game/model/PlayerTag.h"

#include <string_view>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/PlayerRank.h"
#include "game/model/PlayerTables.h"
#include "game/model/ServerTime.h"

namespace qlx {

namespace {

// Indexes into Player::times, in the order of PlayerTimeKeys: "banned_till", "silenced_till" and
// "wardeserter_till".
constexpr int32_t kTimeBanned = 0;
constexpr int32_t kTimeSilenced = 1;
constexpr int32_t kTimeDeserter = 4;
// Ten million units make one second, the resolution of file times.
constexpr int64_t kUnitsPer5Seconds = 50'000'000;
constexpr int64_t kUnitsPerMinute = 600'000'000;
constexpr int64_t kUnitsPerHour = 36'000'000'000;

std::u16string TagDecimal(int64_t value) { return WidenString(std::to_string(value)); }

// The width of markup text in the slot's font; 0 when the slot holds no font.
float TagTextWidth(int32_t fontSlot, std::u16string_view text) {
  if (!Font::GetByIndex(fontSlot)) return 0.0f;
  return MeasureText(fontSlot, text).x;
}

// The nick as shown: widened byte by byte, without any markup.
std::u16string ShownNick(const std::string& nick) { return StripAllMarkup(WidenString(nick)); }

// Time left until the moment, saturated instead of overflowing.
int64_t UnitsLeft(int64_t till, int64_t now) {
  int64_t left = 0;
  // The difference can overflow only when the signs differ, so comparing the two moments tells
  // which end to saturate to. An end of INT64_MIN against a positive now stays far in the past
  // instead of wrapping into the future.
  if (__builtin_sub_overflow(till, now, &left)) return till > now ? INT64_MAX : INT64_MIN;
  return left;
}

// The rights and clan of the signed-in player, against which a tag is rendered.
struct Viewer {
  int32_t moderatorLevel = 0;
  int16_t clanId = 0;
};

Viewer CurrentViewer() {
  ModelHooks& hooks = ModelHooksRegistry::Get();
  // Cut to 16 bits, the width of a tag's flags, so that viewer and tag levels come from the same
  // function and can be compared.
  return Viewer{PlayerModeratorLevel(static_cast<uint16_t>(hooks.PlayerFlags())), hooks.PlayerClanId()};
}

// A viewer without a moderator level sees nothing hidden, even on a tag of level 0. Otherwise an
// equal level is enough: level 2 sees levels 0 to 2 but not 3.
bool CanSeeHidden(const Viewer& viewer, uint16_t tagFlags) {
  return viewer.moderatorLevel != 0 && viewer.moderatorLevel >= PlayerModeratorLevel(tagFlags);
}

}  // namespace

PlayerTag::PlayerTag(const IntrusivePtr<Player>& player, int32_t state) {
  // Runs before the null test so that a null player yields a blank tag; it also sets the place and
  // outfit, which a player does not supply here.
  Reset();
  if (!player) return;
  nick = player->nick;
  level = static_cast<uint8_t>(player->level);
  clanId = player->clanId;
  clanRole = player->clanRole;
  flags = player->flags;
  away = static_cast<int8_t>(player->away);
  country = player->country;
  rankStage = player->GetRankStage();
  locationState = state;
  silencedTill = player->times[kTimeSilenced];
  bannedTill = player->times[kTimeBanned];
  const int64_t now = static_cast<int64_t>(GetFileTimeNow(true));
  // Bits are only added, so one already present in the player's flags stays whatever the time
  // says.
  if (silencedTill > now) flags |= kFlagSilenced;
  if (player->times[kTimeDeserter] > now) flags |= kFlagWarDeserter;
  // A ban for ever is stored as -1, which lies before any current time and needs its own test.
  if (bannedTill == -1 || bannedTill > now) flags |= kFlagBanned;
}

void PlayerTag::Reset() {
  nick.clear();
  level = 0;
  clanId = 0;
  clanRole = 0;
  rankStage = 0;
  away = 0;
  flags = 0;
  locationState = 0;
  silencedTill = 0;
  bannedTill = 0;
  country = 0;
  // Zero counts as a real place id, so "no place" has to be negative.
  placeId = -1;
  placeText.clear();
  outfit = nullptr;
  rankingValues = {};
}

bool PlayerTag::Read(const IntrusivePtr<BaseFile>& file, bool brief) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  const auto truncated = [] {
    LogLine(LogLevel::Error) << "PlayerTag::Read: truncated record";
    return false;
  };
  // Starts as a copy: what the record does not carry keeps its value, such as rankingValues, or
  // the place and the end times in the brief form.
  PlayerTag read(*this);
  stream >> read.nick >> read.level >> read.rankStage >> read.clanId;
  // The role is on the wire only for a clan member. Reading it for others would shift all the
  // fields that follow.
  if (read.clanId != 0) stream >> read.clanRole;
  stream >> read.flags;
  // Checked before the flags are used, because they decide which fields come next.
  if (stream.HasReadError()) return truncated();
  if ((read.flags & kFlagOutfit) != 0) {
    auto readOutfit = MakeIntrusive<PlayerOutfit>();
    if (!readOutfit->Read(file)) return false;  // logged there
    read.outfit = readOutfit;
  }
  if (!brief) {
    // The state takes one byte on the wire but is an int32 in the tag, hence the detour.
    uint8_t state = 0;
    stream >> read.away >> state >> read.country;
    read.locationState = state;
    // The end times are sent only with their flags, so values copied from the old tag must be
    // cleared first.
    read.silencedTill = 0;
    read.bannedTill = 0;
    if ((read.flags & kFlagSilenced) != 0) stream >> read.silencedTill;
    if ((read.flags & kFlagBanned) != 0) stream >> read.bannedTill;
    stream >> read.placeId;
    // The text follows only a place id of 0 or more; the error test keeps a failed read from going
    // on to the string.
    if (read.placeId >= 0 && !stream.HasReadError()) stream >> read.placeText;
    if (stream.HasReadError()) return truncated();
  }
  *this = read;
  return true;
}

// Works in two passes: it first measures and shortens the nick, then writes the marks, icons,
// colour, nick and level in display order. Widths must be known before anything is written,
// because the nick takes what the rest leaves over.
void PlayerTag::BuildNickMarkup(std::u16string& out, int32_t fontSlot, float maxWidth, int32_t colourMode,
                                int32_t iconMode) const {
  ModelHooks& hooks = ModelHooksRegistry::Get();
  const Viewer viewer = CurrentViewer();
  const bool canSeeHidden = CanSeeHidden(viewer, flags);
  const bool enemy = clanId != 0 && clanId != viewer.clanId && hooks.IsEnemyClan(clanId);

  std::u16string levelText = u" [" + TagDecimal(level) + u"]";
  const float levelWidth = TagTextWidth(fontSlot, levelText);
  if (locationState == kStateLocation && colourMode != 0) levelText = u"#{!0xFFFFFFFF}" + levelText + u"#{!}";

  // With maxWidth 200 and a level text 30 wide, 154 remain, or 138 when a clan icon or any flag
  // claims another 16. Icon mode 3 writes no clan icon and so reserves nothing for it.
  float avail = maxWidth - levelWidth - 16.0f;
  if ((clanId != 0 && iconMode != 3) || flags != 0) avail -= 16.0f;

  std::u16string shown = ShownNick(nick);
  // With 20 or less left the nick is kept whole instead of being cut to almost nothing, so the
  // line may then exceed maxWidth.
  if (avail > 20.0f) {
    const auto fits = [&](size_t length) {
      return TagTextWidth(fontSlot, std::u16string_view(shown).substr(0, length)) - 15.0f <= avail;
    };
    if (!fits(shown.size())) {
      shown.resize(LongestFittingLength(shown.size(), fits));
      shown += u"...";
    }
  }

  out.clear();
  if (IsBanned()) out += u"#{warning16}";
  std::u16string rankIcons;
  // Values outside 0 to 5, such as -1, write no leading icon.
  switch (iconMode) {
    case 0:
      RankIconMarkup(rankIcons, rankStage, flags);
      out += u"#{~-1}" + rankIcons + u"#{~}";
      break;
    case 1:
      out += u"#{friend16}";
      break;
    case 2:
      out += u"#{ignore16}";
      break;
    case 3:
      RankIconMarkup(rankIcons, rankStage, flags);
      out += u"#{~-1}" + rankIcons;
      // The role is a signed byte from outside, so both ends are checked before it indexes the
      // table.
      if (clanRole >= 0 && clanRole < static_cast<int8_t>(ClanRoleIcons.size()))
        out += ClanRoleIcons[static_cast<size_t>(clanRole)];
      out += u"#{~}";
      break;
    case 4:
      out += u"#{bp_defence16}";
      break;
    case 5:
      out += u"#{bp_attack16}";
      break;
    default:
      break;
  }
  if (enemy && (iconMode == 0 || iconMode == 2)) out += u"#{<-18}#{~-1}#{r-enemy}#{~}";
  if (iconMode != -1 && away != 0) out += u"#{<-18}#{afk}";
  if (clanId != 0 && iconMode != 3) out += u"#{clan" + TagDecimal(clanId) + u"} ";

  const bool male = (flags & kFlagMale) != 0;
  const std::u16string_view plain = male ? kNickColorMale : kNickColorFemale;
  const std::u16string_view dimmed = male ? kNickColorMaleDimmed : kNickColorFemaleDimmed;
  // Modes 0 and 1 write no base colour. Mode 2 dims everyone outside kStateLocation, mode 3 only
  // those offline: a player in state 2 is dimmed in mode 2 and plain in mode 3.
  switch (colourMode) {
    case 0:
    case 1:
      break;
    case 2:
      out += locationState != kStateLocation ? dimmed : plain;
      break;
    case 3:
      out += locationState == kStateOffline ? dimmed : plain;
      break;
    default:
      out += plain;
      break;
  }
  if (IsModerator()) out += u"*";
  // A ban or silence outranks invisibility here. In colour mode 0 this branch is skipped, so only
  // the invisible colour can appear.
  if (colourMode != 0 && (IsBanned() || IsSilenced())) {
    out += kNickColorPunished;
  } else if ((flags & kFlagInvisible) != 0 && canSeeHidden) {
    out += kNickColorInvisible;
  }
  out += shown;
  out += levelText;
}

void PlayerTag::BuildNickLink(std::u16string& out, bool withLevel) const {
  std::u16string cleaned;
  // "|" separates the parts of the link and "}" closes it, so either one inside the nick would
  // break it. The nick "a|b" at level 12 becomes "#{:nick|ab|12}".
  for (char16_t c : ShownNick(nick)) {
    if (c != u'|' && c != u'}') cleaned += c;
  }
  out = u"#{:nick|" + cleaned;
  if (withLevel && level != 0) out += u"|" + TagDecimal(level);
  out += u"}";
}

// Formats the name, level and rank into the base text, then appends optional lines for moderator
// level, state, place and punishments in that order.
void PlayerTag::BuildHint(std::u16string& out) const {
  ModelHooks& hooks = ModelHooksRegistry::Get();
  const Viewer viewer = CurrentViewer();
  const bool canSeeHidden = CanSeeHidden(viewer, flags);
  const bool invisible = (flags & kFlagInvisible) != 0;

  std::u16string rankIcons;
  std::u16string rankText;
  RankIconMarkup(rankIcons, rankStage, flags);
  RankStageText(rankText, rankStage, flags);
  std::u16string rankLine = rankIcons + u" " + rankText;
  if (clanId != 0) {
    const IntrusivePtr<ClanTagBlock> clans = hooks.ClanTags();
    // Both the block and the clan in it may be absent; the hint then lacks the clan name but can
    // still show the role.
    const IntrusivePtr<ClanTag> clan = clans ? clans->Find(static_cast<uint16_t>(clanId)) : nullptr;
    if (clan) rankLine += u"\n#[*0]#{!0xFF33FFFF}" + clan->GetDisplayName();
    if (clanRole > 0 && clanRole < static_cast<int8_t>(ClanRoleIcons.size()))
      rankLine += Localize(u"#{!} ($hierarchy.clan.clanstatus" + TagDecimal(clanRole) + u")");
  }

  std::u16string nameLine = ((flags & kFlagMale) != 0 ? u"#{g-male} " : u"#{g-female} ") + ShownNick(nick);
  // The country byte can exceed the table, so its size is checked before the lookup.
  if (viewer.moderatorLevel == 3 && country != 0 && country < CountryCodes.size())
    nameLine += u" #{!0xFF00FF00}" + WidenString(CountryCodes[country]) + u"#{!}";

  out = FormatText(Localize(u"$hierarchy.playerhint"), {nameLine, static_cast<int32_t>(level), rankLine});

  // Tested from the highest level down, so a tag with several of these bits gets one line. The
  // three bits together make up kFlagModeratorMask.
  if ((flags & 0x80) != 0) {
    out += Localize(u"$hierarchy.playerhintmoderator3");
  } else if ((flags & 0x40) != 0) {
    out += Localize(u"$hierarchy.playerhintmoderator2");
  } else if ((flags & 0x08) != 0) {
    out += Localize(u"$hierarchy.playerhintmoderator1");
  }
  if (invisible && canSeeHidden) out += Localize(u"$hierarchy.playerhintinvisible");

  if (locationState != kStateLocation) {
    // The state may come from a byte of up to 255 or from a caller's int32, so both bounds are
    // needed before indexing.
    if (locationState > 0 && locationState < static_cast<int32_t>(PlayerLocationStates.size())) {
      out += Localize(u"$hierarchy.playerlocationstatus." +
                      WidenString(PlayerLocationStates[static_cast<size_t>(locationState)]));
    }
    if (locationState == kStateOffline && outfit && (viewer.clanId == clanId || viewer.moderatorLevel == 3)) {
      const std::u16string date =
          Utf8ToWide(FormatDateTime(static_cast<uint64_t>(outfit->time), true, false, 0));
      out += FormatText(Localize(u"$hierarchy.playerlocationstatus.tilltime"), {date});
    }
  } else if (away != 0) {
    out += Localize(u"$hierarchy.playerlocationstatus.afk");
  }

  // An invisible player's place would give them away, so only a viewer who may see hidden players
  // gets it.
  if (placeId >= 0 && locationState != kStateOffline && (!invisible || canSeeHidden)) {
    const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(placeId, false);
    if (area) out += FormatText(Localize(u"$hierarchy.playerlocationstatus.areaname"), {area->GetTitle()});
    if (!placeText.empty()) {
      out += FormatText(Localize(u"$hierarchy.playerlocationstatus.combatname"), {StripAllMarkup(placeText)});
    }
  }

  const int64_t now = ServerNow();
  if (IsSilenced()) {
    const int64_t left = UnitsLeft(silencedTill, now);
    // Punishments with five seconds or less to run are left out. The rest is cut to whole minutes,
    // so 90 seconds show as 1.
    if (left > kUnitsPer5Seconds)
      out += FormatText(Localize(u"$hierarchy.playerlocationstatus.silencedfor"), {left / kUnitsPerMinute});
  }
  if (IsBanned()) {
    // Must come before the subtraction, which would take -1 for a ban that ended long ago.
    if (bannedTill == -1) {
      out += Localize(u"$hierarchy.playerlocationstatus.bannedforever");
    } else {
      const int64_t left = UnitsLeft(bannedTill, now);
      if (left > kUnitsPer5Seconds) {
        // Hours, then the minutes left over: 75,000,000,000 units are 125 minutes and give 2 and
        // 5.
        out += FormatText(Localize(u"$hierarchy.playerlocationstatus.bannedfor"),
                          {left / kUnitsPerHour, (left / kUnitsPerMinute) % 60});
      }
    }
  }
}

}  // namespace qlx
