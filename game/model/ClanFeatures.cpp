/*
 * Holds a clan's feature pairs and turns them into numbers, texts and markup with constant tables
 * that share one index. Read and Write move the pairs through a stream, the battle value and most
 * effect texts are linear in the level, and BuildHint joins both with localized lines. The level
 * steers the output: above 0 it yields values, while the two negative marks select discard or
 * apply texts. Rows of the tables here must stay in step with the name, kind and cap tables in the
 * header.
 */
#include "game/model/ClanFeatures.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

// The effect text at level a: prefix, a * factor + addend, suffix; `square` writes n "x" n, n = (a + 1) / 2.
struct EffectColumn {
  // False in a row written as {}, for which GetEffectText answers an empty text.
  bool present = false;
  const char16_t* prefix = u"";
  int32_t factor = 0;
  int32_t addend = 0;
  const char16_t* suffix = u"";
  bool square = false;
};

// Indexed by feature. Row 7 at level 3 gives 3 * 5 + 50, shown as "65%"; row 5 ignores factor and
// addend and at level 5 gives "3x3".
constexpr std::array<EffectColumn, kClanFeatureCount> kEffects = {{
    {},
    {},
    {true, u"+", 1, 0, u""},
    {true, u"-", 5, 0, u"%"},
    {true, u"-", 3, 0, u"%"},
    {true, u"", 0, 0, u"", true},
    {},
    {true, u"", 5, 50, u"%"},
    {true, u"-", 8, 0, u"%"},
    {true, u"-", 10, 0, u"%"},
    {true, u"-", 10, 0, u"%"},
    {},
    {true, u"-", 10, 0, u"%"},
    {},
    {},
    {},
    {true, u"", 10, 0, u"%"},
    {true, u"+", 10, 0, u"%"},
    {true, u"-", 2, 0, u"%"},
    {true, u"+", 1, 0, u""},
}};

// Battle value at level a: base + a * perLevel.
struct BattleColumn {
  int16_t base = 0;
  int16_t perLevel = 0;
};

// Feature 6 is worth a flat 6. Feature 11 loses one per level: 7 at level 3 and 0 at level 10.
constexpr std::array<BattleColumn, kClanFeatureCount> kBattleValues = {{
    {}, {}, {}, {}, {}, {}, {6, 0}, {}, {}, {}, {}, {10, -1}, {}, {}, {}, {}, {}, {}, {}, {},
}};

constexpr int32_t kTeleport = 6;
constexpr int32_t kVampirism = 11;
constexpr int32_t kExtraMembers = 19;

bool ValidFeature(int32_t index) { return index >= 0 && index < kClanFeatureCount; }

std::u16string FeatureDecimal(int32_t value) { return WidenString(std::to_string(value)); }

}  // namespace

bool ClanFeatures::Read(BaseFile& stream) {
  if (stream.HasReadError()) return false;
  std::array<Pair, kClanFeatureCount> read{};
  // The stream has max before level, the reverse of the struct's field order, so the pair can't be
  // read in declaration order.
  for (Pair& pair : read) stream >> pair.max >> pair.level;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanFeatures::Read: truncated record";
    return false;
  }
  pairs = read;
  return true;
}

void ClanFeatures::Write(BaseFile& stream) const {
  // Must keep the same max-then-level order as Read.
  for (const Pair& pair : pairs) stream << pair.max << pair.level;
}

bool ClanFeatures::CanUpgradeAny(int8_t power) const {
  for (int32_t i = 0; i < kClanFeatureCount; ++i) {
    if (i == kExtraMembers) continue;
    // The three operands are all int8_t, which std::min needs to deduce one type from the list.
    // With max 8, cap 10 and power 5 the bound is 5, so level 4 can rise and level 5 can't. A mark
    // is negative and therefore also lies below a bound of 0 or more.
    const int8_t bound = std::min({pairs[i].max, ClanFeatureLevelCaps[i], power});
    if (pairs[i].level < bound) return true;
  }
  return false;
}

int16_t ClanFeatures::GetBattleValue(int32_t index) const {
  // The test on the level also shuts out the marks, which would otherwise enter the formula as −1
  // or −2.
  if (!ValidFeature(index) || pairs[index].level <= 0) return 0;
  const BattleColumn& column = kBattleValues[index];
  return static_cast<int16_t>(column.base + column.perLevel * pairs[index].level);
}

std::u16string ClanFeatures::GetEffectText(int32_t index) const {
  if (!ValidFeature(index) || pairs[index].level <= 0) return {};
  const EffectColumn& column = kEffects[index];
  if (!column.present) return {};
  const int32_t level = pairs[index].level;
  if (column.square) {
    // Integer division makes the side grow at odd levels: levels 1 and 2 give 1, levels 3 and 4
    // give 2.
    const std::u16string side = FeatureDecimal((level + 1) / 2);
    return side + u"x" + side;
  }
  return column.prefix + FeatureDecimal(level * column.factor + column.addend) + column.suffix;
}

void ClanFeatures::CollectActive(int32_t kind, std::vector<int16_t>& out) const {
  for (int32_t i = 0; i < kClanFeatureCount; ++i) {
    if (pairs[i].level != 0 && ClanFeatureKinds[i] == kind) out.push_back(static_cast<int16_t>(i));
  }
}

std::u16string ClanFeatures::BuildHint(int32_t index) const {
  if (!ValidFeature(index)) return {};
  const Pair& pair = pairs[index];
  std::u16string hint =
      FormatText(u"#[*0]%s\n#[*0]%s", {ClanFeatureIconMarkup(index, true), ClanFeatureTitle(index, true)});
  // Features capped at 1 are simply on or off, so they get no level line; a mark gets none either.
  if (pair.level > 0 && ClanFeatureLevelCaps[index] > 1) {
    hint += FormatText(Localize(u"\n$hierarchy.ClanFeatures.clanbonuslevel"),
                       {static_cast<int32_t>(pair.level), static_cast<int32_t>(pair.max)});
  }
  const int16_t battleValue = GetBattleValue(index);
  // Feature 11 at level 10 is active but worth 0, and then the line is left out.
  if (battleValue > 0) {
    hint +=
        FormatText(Localize(u"$hierarchy.ClanFeatures.clanbonusap\n"), {static_cast<int32_t>(battleValue)});
  }
  hint += Localize(u"\n$hierarchy.ClanFeatures.hint_" + WidenString(ClanFeatureNames[index]));
  const std::u16string effect = GetEffectText(index);
  if (!effect.empty()) {
    hint += u"\n#[*0]#[@2]";
    hint += kAffordablePriceMarkup;
    hint += effect;
  }
  // The marks are tested first, so they decide the closing line whatever the kind. An unmarked
  // feature of kind 2 ends without one.
  if (pair.level == kMarkDiscard) {
    hint += Localize(u"\n$hierarchy.ClanFeatures.clanbonusmsg2");
  } else if (pair.level == kMarkApply) {
    hint += Localize(u"\n$hierarchy.ClanFeatures.clanbonusmsg1");
  } else if (ClanFeatureKinds[index] != 2) {
    hint += Localize(u"\n$hierarchy.ClanFeatures.clanbonusmsg4");
  }
  return hint;
}

std::u16string ClanFeatures::BuildButtonText(int32_t index, bool large) const {
  if (!ValidFeature(index)) return {};
  std::u16string text = ClanFeatureIconMarkup(index, large);
  const std::u16string shift = large ? u"#{<-48}" : u"#{<-32}";
  const int8_t level = pairs[index].level;
  if (level == kMarkDiscard) {
    text += shift + u"#{btn_discard}";
  } else if (level == kMarkApply || ClanFeatureKinds[index] == 1) {
    text += shift + u"#{btn_apply}";
  }
  return text;
}

int8_t ClanFeatureLevelCap(int32_t index) { return ValidFeature(index) ? ClanFeatureLevelCaps[index] : 0; }

int32_t ClanFeatureActivationKind(int32_t index) {
  if (!ValidFeature(index) || ClanFeatureKinds[index] != 2) return 0;
  // The conditional binds weaker than ||, so both comparisons together choose between 2 and 1.
  return index == kTeleport || index == kVampirism ? 2 : 1;
}

std::u16string ClanFeatureIconMarkup(int32_t index, bool large) {
  if (!ValidFeature(index)) return {};
  return u"#{" + WidenString(ClanFeatureNames[index]) + (large ? u"}" : u"_s}");
}

std::u16string ClanFeatureTitle(int32_t index, bool coloured) {
  if (!ValidFeature(index)) return {};
  std::u16string title = Localize(u"$hierarchy.ClanFeatures." + WidenString(ClanFeatureNames[index]));
  return coloured ? u"#[@1]#[*0]#{!0xFF00FFFF}" + title : title;
}

int32_t ClanFeatureIndexByName(std::string_view name) {
  for (int32_t i = 0; i < kClanFeatureCount; ++i) {
    if (ClanFeatureNames[i] == name) return i;
  }
  return -1;
}

}  // namespace qlx
