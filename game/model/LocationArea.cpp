/*
 * Loads one area of the world from XML, decides who may enter it and composes its hint for the
 * global map. A static key table fills the fields and the constructor then clamps the limits on
 * players and teams. CanEnter rests on the loaded settings, the outpost part and the minimum
 * level, and BuildMapHint uses its answer to choose colour and lock line. The hint also draws on
 * live values: the player count and owner kept in the area, the clan tags and the server time.
 */
#include "game/model/LocationArea.h"

#include <algorithm>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ModelHooks.h"
#include "game/model/PercProto.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ServerTime.h"
#include "game/model/StatManager.h"

namespace qlx {

namespace {

constexpr uint16_t kAreaStaffFlags = 0xC8;
// This bit is also part of kAreaStaffFlags, so its holder passes the staff checks too.
constexpr uint16_t kAreaTopModeratorFlag = 0x80;
constexpr uint32_t kAreaLockedColour = 0xFFFF2200;
constexpr uint32_t kAreaOutpostColour = 0xFFFFFFFF;
constexpr uint32_t kAreaLobbyColour = 0xFFFFFF22;
constexpr int64_t kAreaFileTimePerSecond = 10000000;

// Keeps only the low byte and reads it as signed: 300 becomes 44 and 200 becomes -56. The
// constructor's clamping brings such results back into range.
int8_t AreaLowByte(std::string_view text) { return static_cast<int8_t>(static_cast<uint8_t>(ToInt(text))); }

float AreaFloat(std::string_view text) { return static_cast<float>(ToDouble(text)); }

const XMLKeyTable<LocationArea>& AreaKeys() {
  using A = LocationArea;
  using Value = XMLKeyValue;
  static const XMLKeyTable<A> keys = {
      {"id", XMLField(&A::id, StringToUShort)},
      {"requiredlevel_min", XMLField(&A::requiredLevelMin, StringToUShort)},
      {"requiredlevel_max", XMLField(&A::requiredLevelMax, StringToUShort)},
      {"expfactor", XMLField(&A::expFactor, AreaFloat)},
      {"max_players_in_game", XMLField(&A::maxPlayersInGame, AreaLowByte)},
      {"max_teams_in_game", XMLField(&A::maxTeamsInGame, AreaLowByte)},
      {"rankbonus", XMLField(&A::rankBonus, ToInt)},
      {"blockpost", [](A& a, const Value& v) { a.blockpost = MakeIntrusive<BlockpostSettings>(v.element); }},
      {"title", [](A& a, const Value& v) { a.title = WidenString(v.text); }},
      {"setting",
       [](A& a, const Value& v) {
         LocationSetting setting;
         // Settings that fail to parse are dropped. The first one kept supplies the map size in
         // the hint, and an area left with none cannot be entered.
         if (setting.Parse(v.element)) a.settings.push_back(setting);
       }},
      {"position",
       [](A& a, const Value& v) {
         if (!v.element) return;
         a.position.x = static_cast<int16_t>(StringToUShort(v.element->GetAttribute("x")));
         a.position.y = static_cast<int16_t>(StringToUShort(v.element->GetAttribute("y")));
       }},
      {"music", XMLField(&A::music)},
      {"node",
       [](A& a, const Value& v) {
         if (v.element) a.node = SceneRepository::Instance().LoadNode(v.element, nullptr, "locations");
       }},
  };
  return keys;
}

}  // namespace

LocationArea::LocationArea() = default;

LocationArea::LocationArea(const IntrusivePtr<XMLElement>& element) {
  if (!element || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty LocationArea found";
  } else {
    AreaKeys().Read(*this, *element);
  }
  // Players are clamped before teams because the team limit is derived from them. This also runs
  // when the element was missing or empty.
  maxPlayersInGame = std::clamp<int8_t>(maxPlayersInGame, 2, 10);
  if (maxTeamsInGame < 1) {
    maxTeamsInGame = 1;
  } else {
    // Leaves room for at least two players per team: 10 players allow 5 teams and 7 allow 3. As
    // players are at least 2 here, the cap never falls below 1.
    maxTeamsInGame = std::min<int8_t>(maxTeamsInGame, static_cast<int8_t>(maxPlayersInGame / 2));
  }
}

LocationArea::~LocationArea() = default;

std::u16string LocationArea::GetTitle() const {
  if (title.empty() || MinLevel() > kHighestLevel) return u"???";
  return Localize(title);
}

// With a minimum level of 20, a level 5 player is refused but a staff member of that level gets
// in. Staff rights stop at areas above level 50; only the 0x80 flag opens those to a player whose
// level is too low. An area without settings stays closed even to that flag.
bool LocationArea::CanEnter(const IntrusivePtr<Player>& player) const {
  if (!player || settings.empty()) return false;
  const bool staff = (player->flags & kAreaStaffFlags) != 0;
  if (blockpost && !staff && player->clanId == 0) return false;
  if (player->level >= MinLevel()) return true;
  if (staff && MinLevel() <= kHighestLevel) return true;
  return (player->flags & kAreaTopModeratorFlag) != 0;
}

void LocationArea::CollectGameTypes(std::set<int64_t>& types) const {
  types.clear();
  // Several settings may share a game type; the set keeps it once.
  for (const LocationSetting& setting : settings) types.insert(setting.gameType);
}

std::u16string LocationArea::BuildMapHint(const IntrusivePtr<Player>& player) const {
  const bool enterable = CanEnter(player);
  // An area above level 50 stays off the map for those who cannot enter it, while lower locked
  // areas still get a hint that says why.
  if (!enterable && MinLevel() > kHighestLevel) return {};

  std::u16string lockLine;
  uint32_t colour = blockpost ? kAreaOutpostColour : kAreaLobbyColour;
  if (!enterable) {
    colour = kAreaLockedColour;
    // A player of sufficient level gets the clan line instead of a level they already have. A null
    // player falls through to the level text.
    if (player && player->level >= MinLevel()) {
      lockLine = Localize(u"$hierarchy.Screen.Map.clanonly");
    } else {
      lockLine = FormatText(Localize(u"$hierarchy.Screen.Map.locked"), {MinLevel()});
    }
  }

  const std::u16string areaTitle = GetTitle();
  std::u16string hint;
  if (!blockpost) {
    // Only the first setting's map size is shown, and 0 by 0 when there is none.
    const auto [width, height] = settings.empty()
                                     ? std::pair<uint16_t, uint16_t>{0, 0}
                                     : ModelHooksRegistry::Get().MapSettingSize(settings.front().settingId);
    hint = FormatText(Localize(u"$hierarchy.Screen.Map.hint"),
                      {colour, areaTitle, lockLine, players, width, height, maxPlayersInGame});
  } else {
    // Turns the remaining seconds into 100-ns units and adds them to the present time, giving a
    // clock time to print: 90 seconds add 900000000.
    const int64_t start = static_cast<int64_t>(GetFileTimeNow(true)) +
                          kAreaFileTimePerSecond * blockpost->SecondsUntilStart(ServerNow());
    const std::u16string startText =
        WidenString(FormatDateTime(static_cast<uint64_t>(start), false, false, 0));
    hint = FormatText(
        Localize(u"$hierarchy.Screen.Map.hintbp"),
        {colour, areaTitle, lockLine, players, startText, blockpost->levelMin, blockpost->levelMax});
  }

  const IntrusivePtr<ClanTagBlock> clans = ModelHooksRegistry::Get().ClanTags();
  // Without a clan tag block, or when the owner's tag is not found in it, the hint simply has no
  // owner line.
  const IntrusivePtr<ClanTag> owner = clans ? clans->Find(ownerClanId) : nullptr;
  if (owner) {
    hint += Localize(u"$hierarchy.Screen.Map.topclan") + owner->GetDisplayName();
    // An ownerCount of 3 appends " (x3)"; a count of 1 adds nothing.
    if (ownerCount > 1) hint += u" (x" + WidenString(std::to_string(ownerCount)) + u")";
  }

  if (blockpost && blockpost->bonusId != 0) {
    // The bonus is looked up as a perk under the clan owner category, and an id without a perk
    // adds no line.
    const IntrusivePtr<PercProto> perk = PrototypeRepository::Instance().FindPerk(
        static_cast<int16_t>(blockpost->bonusId), StatManager::kClanOwner);
    if (perk) {
      hint +=
          FormatText(Localize(u"$hierarchy.Screen.Map.topclanbonus"),
                     {perk->GetIconMarkup(false), BuildPerkEffectText(StatManager::kClanOwner, perk->id)});
    }
  }

  // Depends on the flag alone, so the id also appears for areas shown as locked.
  if (player && (player->flags & kAreaTopModeratorFlag) != 0)
    hint += u"\nid: " + WidenString(std::to_string(id));
  return hint;
}

}  // namespace qlx
