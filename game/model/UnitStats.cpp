/*
 * Rounds, sums and prints a unit's statistics. BuildText turns figures into localised lines, first
 * the parameters and then, on request, the skills, and places each line by its sign. Parameter and
 * skill names come from tables that share the arrays' order, so an array and its table must change
 * together.
 */
#include "game/model/UnitStats.h"

#include <cmath>
#include <string_view>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

constexpr std::u16string_view kPositiveColour = u"#{!0xFF22FF22}";
constexpr std::u16string_view kNegativeColour = u"#{!0xFFFF2200}";
constexpr std::u16string_view kColourEnd = u"#{!}";
// Parameters from this index on are fractions shown as percentages: 0.25 prints as 25%.
constexpr int32_t kFirstPercentParameter = 8;

// The figure's text, coloured by its sign when asked for.
std::u16string StatFigureText(int32_t n, bool percent, bool coloured) {
  std::u16string text = FormatText(percent ? u"%d%%" : u"%d", {n});
  if (!coloured) return text;
  // BuildText skips 0 before calling, so what is not positive here is negative and brings its own
  // minus sign.
  if (n >= 1) return std::u16string(kPositiveColour) + u"+" + text + std::u16string(kColourEnd);
  return std::u16string(kNegativeColour) + text + std::u16string(kColourEnd);
}

void PlaceStatLine(std::u16string& built, const std::u16string& line, bool positive) {
  if (positive) {
    // Inserting at the front reverses the positive lines: figures 1, -2, 3 come out as 3, 1, -2.
    built.insert(0, line);
  } else {
    built += line;
  }
}

}  // namespace

int32_t UnitStats::GetRounded(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(parameters.size())) return 0;
  // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
  return SaturateToInt32(std::floor(parameters[index] + 0.5f));
}

void UnitStats::Add(const UnitStats& other) {
  for (size_t i = 0; i < parameters.size(); ++i) parameters[i] += other.parameters[i];
  // Adding as unsigned and casting back gives the wrap: 32767 plus 1 becomes -32768.
  for (size_t i = 0; i < skills.size(); ++i)
    skills[i] =
        static_cast<int16_t>(static_cast<uint16_t>(skills[i]) + static_cast<uint16_t>(other.skills[i]));
  for (size_t i = 0; i < perkEffects.size(); ++i)
    perkEffects[i] = static_cast<int8_t>(static_cast<uint8_t>(perkEffects[i]) +
                                         static_cast<uint8_t>(other.perkEffects[i]));
}

std::u16string UnitStats::BuildText(const UnitStats& stats, bool coloured, bool withSkills) {
  std::u16string built;
  for (size_t i = 0; i < stats.parameters.size(); ++i) {
    if (stats.parameters[i] == 0.0f) continue;
    const bool percent = static_cast<int32_t>(i) >= kFirstPercentParameter;
    const int32_t n = percent ? SaturateToInt32(std::floor(stats.parameters[i] * 100.0f + 0.5f))
                              : stats.GetRounded(static_cast<int32_t>(i));
    // Tested again after rounding, as a small figure can vanish: 0.004 as a percentage rounds to 0
    // and gets no line.
    if (n == 0) continue;
    const std::u16string line = Localize(u"\n   $hierarchy.Stat." + WidenString(UnitParameterNames[i])) +
                                u": " + StatFigureText(n, percent, coloured);
    PlaceStatLine(built, line, n >= 1);
  }
  if (!withSkills) return built;
  for (size_t i = 0; i < stats.skills.size(); ++i) {
    const int32_t v = stats.skills[i];
    if (v == 0) continue;
    const std::u16string name = WidenString(SkillNames[i]);
    const std::u16string line = u"\n   #{s_" + name + Localize(u"} $hierarchy.Stat.skill_" + name) + u": " +
                                StatFigureText(v, false, coloured);
    PlaceStatLine(built, line, v >= 1);
  }
  return built;
}

}  // namespace qlx
