/*
 * Decodes one fame record of a clan and renders its hint. Read gathers the fixed part and both
 * player blocks in locals and assigns them only when all of it was read. BuildHint turns the
 * fields into a date, an area title, modifier lines and player rows, then fills one of three
 * localized texts: the penalty comes first, then the clan text if asked for, else the battle
 * result.
 */
#include "game/model/ClanBattleTag.h"

#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelHooks.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/ServerTime.h"

namespace qlx {

namespace {

// Caps the player rows of a hint; players beyond the fifth index are left out.
constexpr int32_t kFameHintRows = 5;
constexpr float kFameSide1Width = 150.0f;
constexpr float kFameSide2Width = 200.0f;

// The nick markup of a tag, or empty without one.
std::u16string FameNick(const IntrusivePtr<PlayerTag>& tag, float width) {
  std::u16string markup;
  if (tag) tag->BuildNickMarkup(markup, 0, width, 0, 0);
  return markup;
}

}  // namespace

ClanBattleTag::ClanBattleTag() {
  for (auto& side : sides) side = MakeIntrusive<PlayerTagBlock>();
}

ClanBattleTag::~ClanBattleTag() = default;

bool ClanBattleTag::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int64_t readDate = 0;
  int16_t readArea = 0;
  int16_t readOpponent = 0;
  uint8_t readModifiers = 0;
  int16_t readScore = 0;
  stream >> readDate >> readArea >> readOpponent >> readModifiers >> readScore;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanBattleTag::Read: truncated record";
    return false;
  }
  std::array<IntrusivePtr<PlayerTagBlock>, 2> readSides;
  for (auto& side : readSides) {
    side = MakeIntrusive<PlayerTagBlock>();
    if (!side->Read(file)) return false;
  }
  date = readDate;
  areaId = readArea;
  opponentClanId = readOpponent;
  modifiers = readModifiers;
  score = readScore;
  sides = std::move(readSides);
  return true;
}

int64_t ClanBattleTag::GetLocalTime() const { return ToLocalTime(date); }

std::u16string ClanBattleTag::BuildHint(bool showClan) const {
  const std::u16string dateText =
      WidenString(FormatDateTime(static_cast<uint64_t>(GetLocalTime()), true, false, 0));
  const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(areaId, false);
  const std::u16string areaTitle = area ? area->GetTitle() : u"???";

  std::u16string modifierLines;
  if ((modifiers & 0x01) != 0) modifierLines += Localize(u"$hierarchy.fame.scoremod1");
  if ((modifiers & 0x04) != 0) modifierLines += Localize(u"$hierarchy.fame.scoremod3");
  if ((modifiers & 0x08) != 0) modifierLines += Localize(u"$hierarchy.fame.scoremod4");
  if ((modifiers & 0xE0) != 0) modifierLines += Localize(u"$hierarchy.fame.scoremod5");

  const bool penalty = IsPenalty();
  std::u16string rows;
  for (int32_t i = 0; i < kFameHintRows; ++i) {
    const IntrusivePtr<PlayerTag> first = sides[0] ? sides[0]->tags.At(i) : nullptr;
    const IntrusivePtr<PlayerTag> second = sides[1] ? sides[1]->tags.At(i) : nullptr;
    // The rows end at the first index where neither side has a tag. If just one side has run out,
    // its half of the row stays empty.
    if (!first && !second) break;
    std::u16string row = FameNick(first, kFameSide1Width);
    // A penalty shows at most the first tag of side 0, without the line break and prefix that the
    // other rows get.
    if (penalty) {
      rows += row;
      break;
    }
    if (second) row += u"#{!}#{^150}" + FameNick(second, kFameSide2Width);
    rows += u"\n#[!0x33008800]" + row;
  }

  // Tested before showClan, because a penalty has no opponent whose name could be shown. Opponent
  // 0 with score −50 ends here, while opponent 0 with score 50 does not.
  if (penalty) return FormatText(Localize(u"$hierarchy.fame.penalty"), {dateText, score, rows});
  if (showClan) {
    const IntrusivePtr<ClanTagBlock> clans = ModelHooksRegistry::Get().ClanTags();
    // Without a clan tag block the name is empty and the points text is still built.
    const std::u16string clanName =
        clans ? clans->GetClanText(static_cast<uint16_t>(opponentClanId), true) : std::u16string();
    return FormatText(Localize(u"$hierarchy.fame.points"), {dateText, score, clanName});
  }
  return FormatText(Localize(u"$hierarchy.fame.battleresult"),
                    {score, modifierLines, dateText, areaTitle, rows});
}

}  // namespace qlx
