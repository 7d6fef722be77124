/*
 * Keeps a squad unit's data: reads it from the server stream, builds its hint text and decides
 * which items fit its slots. Read collects the fields in locals and commits them together, while
 * the stats manager is filled in place so that pointers to it stay valid. BuildHint takes its
 * skills and perks from that same manager. The two triple functions store three ids in slot order,
 * without a count.
 */
#include "game/model/Unit.h"

#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/ModelTables.h"
#include "game/model/PercProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/UnitStats.h"

namespace qlx {

namespace {

constexpr int32_t kPerksPerLine = 6;

}  // namespace

Unit::Unit(int64_t id, int64_t owner)
    : unitId(id), ownerId(owner), stats(MakeIntrusive<StatManager>(StatManager::kUnitOwner)) {
  ClearSlots();
  // ClearSlots raises the flag, but a new unit has not had its slots cleared, so it is lowered
  // again.
  slotsCleared = false;
}

Unit::~Unit() = default;

void Unit::ClearSlots() {
  slotStuffIds.fill(0);
  slotsCleared = true;
}

bool Unit::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int64_t readId = 0;
  int64_t readOwner = 0;
  std::string readName;
  std::array<int64_t, 3> readSlots{};
  stream >> readId >> readOwner >> readName;
  for (auto& id : readSlots) stream >> id;
  UnitOutfit readOutfit;
  // Stays true when the stream or the outfit fails, so the stats are then not touched. A record
  // that sends true also leaves the present stats as they are.
  bool noStats = true;
  if (!stream.HasReadError() && readOutfit.Read(file)) stream >> noStats;
  // The manager is read last and changes only on success, so it is read in place.
  if (!stream.HasReadError() && !noStats) stats->Read(file);
  // One check covers all the reads above, including the stats, whose own result is not used.
  // Nothing but the stats has been changed up to here.
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "Unit::Read: truncated record";
    return false;
  }
  unitId = readId;
  ownerId = readOwner;
  name = std::move(readName);
  slotStuffIds = readSlots;
  outfit = readOutfit;
  return true;
}

void Unit::BuildHint(std::u16string& out, int16_t level, bool withHeader) const {
  out.clear();
  if (withHeader) {
    // Markup is stripped so that a name cannot bring its own formatting or icons into the hint.
    // The local string also keeps the pointer passed to FormatText valid during the call.
    const std::u16string shownName = StripAllMarkup(WidenString(name));
    out += FormatText(Localize(u"$hierarchy.hint.unithintheader2"), {shownName.c_str()});
  }
  UnitStats effective;
  // Skills are shown as computed for the given level, not as stored in the manager.
  ComputeUnitStats(*stats, effective, level);
  std::u16string skills;
  for (size_t i = 0; i < SkillNames.size(); ++i) {
    const int16_t value = effective.skills[i];
    if (value < 1) continue;
    skills += u"#{s_" + WidenString(SkillNames[i]) + u"}" + WidenString(std::to_string(value)) + u"  ";
  }
  // The heading is added only when at least one skill was listed; the perks below follow the same
  // rule.
  if (!skills.empty()) out += Localize(u"\n#[*0]$hierarchy.Screen.Perc.Skills\n") + skills;

  std::vector<StatManager::PerkGroup> groups;
  stats->CollectPerkGroups(groups);
  std::u16string perks;
  const auto count = static_cast<int32_t>(groups.size());
  for (int32_t i = 0; i < count; ++i) {
    const StatManager::PerkGroup& group = groups[static_cast<size_t>(i)];
    IntrusivePtr<PercProto> perk =
        PrototypeRepository::Instance().FindPerk(static_cast<int16_t>(group.id), 0);
    const std::u16string icon = perk != nullptr ? perk->GetIconMarkup(true) : std::u16string();
    // A perk that is not found, or has no icon, is left out together with its rank.
    if (icon.empty()) continue;
    perks += icon;
    // Rank 1 is shown by the icon alone; from rank 2 on a suffix such as x2 follows it.
    if (group.rank >= 2) perks += u"x" + WidenString(std::to_string(group.rank));
    // A line ends after the sixth group only if at least two more follow, so a single last icon is
    // not left alone. With 8 groups, i = 5 gives 8 > 7 and breaks; with 7 it gives 7 > 7 and the
    // seventh stays on the line. The position counts groups, including those skipped for want of
    // an icon.
    perks += (i % kPerksPerLine == kPerksPerLine - 1 && count > i + 2) ? u"\n" : u" ";
  }
  if (!perks.empty()) out += Localize(u"\n#[*0]$hierarchy.Screen.Perc.Percs\n") + perks;
}

bool ReadInt64Triple(const IntrusivePtr<BaseFile>& file, std::array<int64_t, 3>& values) {
  if (!file || file->HasReadError()) return false;
  std::array<int64_t, 3> read{};
  for (auto& value : read) *file >> value;
  if (file->HasReadError()) {
    LogLine(LogLevel::Error) << "ReadInt64Triple: truncated record";
    return false;
  }
  values = read;
  return true;
}

void WriteInt64Triple(const IntrusivePtr<BaseFile>& file, const std::array<int64_t, 3>& values) {
  if (!file) return;
  for (int64_t value : values) *file << value;
}

bool CanPutStuffInSlot(const IntrusivePtr<Stuff>& stuff, int32_t slot) {
  // An item without a prototype has no kind to test, so it fits nowhere.
  if (stuff == nullptr || !stuff->prototype || slot < 0 || slot > 2) return false;
  const int32_t kind = stuff->prototype->GetKind();
  if (kind == 0) return slot == 0;
  if (kind == 1) return slot == 1 || slot == 2;
  return false;
}

}  // namespace qlx
