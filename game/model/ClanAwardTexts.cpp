/*
 * Builds the name key, the icon markup and the condition text of a clan award from its id. The
 * condition text is driven by a table: a row covers a run of ids that share one localized format,
 * and the offset of the id in the run picks the arguments. Ordinal arguments are replaced by
 * localized words before formatting, while numbers go in as they are.
 */
#include "game/model/ClanAwardTexts.h"

#include <array>
#include <vector>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"

namespace qlx {

namespace {

// An argument of a condition text: a number, or the ordinal word 1..10.
struct HintArgument {
  bool ordinal = false;
  // For an ordinal it has to be 1 to 10, because it indexes the ten words after subtracting 1.
  int32_t value = 0;
};

constexpr HintArgument Num(int32_t value) { return {false, value}; }
constexpr HintArgument Ord(int32_t value) { return {true, value}; }

// Ids first..last use the key number; the arguments of id first + i are arguments[i].
struct HintRow {
  // Both ends belong to the row, so arguments needs last − first + 1 entries: 221 to 223 needs
  // three. The lookup does not check this.
  int32_t first = 0;
  int32_t last = 0;
  int32_t key = 0;
  // When false, the localized text is returned as it stands and the arguments are not read.
  bool formatted = true;
  std::vector<std::vector<HintArgument>> arguments;
};

std::vector<std::vector<HintArgument>> Ordinals() {
  std::vector<std::vector<HintArgument>> rows;
  for (int32_t i = 1; i <= 10; ++i) rows.push_back({Ord(i)});
  return rows;
}

std::vector<std::vector<HintArgument>> Numbers(std::initializer_list<int32_t> values) {
  std::vector<std::vector<HintArgument>> rows;
  for (int32_t value : values) rows.push_back({Num(value)});
  return rows;
}

// The ranges do not overlap, so the order of the rows does not matter. Ids in the gaps, such as
// 111 or 324, have no text. The key is not always derived from the hundreds: 301 to 310 use 300,
// but 311 to 320 use 301.
const std::vector<HintRow>& HintRows() {
  static const std::vector<HintRow> rows = {
      {101, 110, 100, true, Ordinals()},
      {121, 123, 120, true, Numbers({10, 5, 3})},
      {131, 134, 130, true, Numbers({30, 18, 8, 3})},
      {201, 210, 200, true, Ordinals()},
      {221, 223, 220, true, Numbers({10, 5, 3})},
      {231, 234, 230, true, Numbers({50, 20, 10, 5})},
      {301, 310, 300, true, Numbers({15, 12, 10, 7, 6, 5, 4, 3, 2, 1})},
      {311, 320, 301, true, Ordinals()},
      {321, 323, 320, true, Numbers({60, 40, 20})},
      {331, 334, 330, true, Numbers({12, 8, 5, 3})},
      {401, 410, 400, true, Ordinals()},
      {421, 423, 420, true, Numbers({10, 5, 3})},
      {431, 434, 430, true, Numbers({30, 18, 8, 3})},
      {501,
       510,
       500,
       true,
       {{Ord(1), Num(3)},
        {Ord(2), Num(3)},
        {Ord(3), Num(5)},
        {Ord(4), Num(40)},
        {Ord(5), Num(50)},
        {Ord(6), Num(60)},
        {Ord(7), Num(70)},
        {Ord(8), Num(80)},
        {Ord(9), Num(90)},
        {Ord(10), Num(100)}}},
      {521, 523, 520, true, Numbers({8, 5, 3})},
      {531, 534, 530, true, Numbers({30, 18, 8, 3})},
      {601, 610, 600, true,
       Numbers({600000, 500000, 400000, 350000, 300000, 250000, 200000, 150000, 100000, 50000})},
      {621, 623, 620, true, {{Num(10), Num(250000)}, {Num(5), Num(250000)}, {Num(3), Num(250000)}}},
      {631,
       634,
       630,
       true,
       {{Num(400000), Num(30)}, {Num(400000), Num(18)}, {Num(400000), Num(8)}, {Num(400000), Num(3)}}},
      {701, 703, 700, true, Numbers({12, 8, 4})},
      {801, 801, 801, true, Numbers({15})},
      {802, 803, 802, true, {{Num(3), Num(10)}, {Num(5), Num(5)}}},
      {901, 901, 901, false, {{}}},
      {902, 903, 902, true, Numbers({3, 5})},
      {1001, 1001, 1001, true, Numbers({15})},
      {1002, 1003, 1002, true, {{Num(3), Num(10)}, {Num(5), Num(5)}}},
  };
  return rows;
}

std::u16string Decimal(int32_t value) { return WidenString(std::to_string(value)); }

}  // namespace

std::u16string ClanAwardNameKey(int32_t id) { return u"$hierarchy.clan.award" + Decimal(id); }

std::u16string ClanAwardIconMarkup(int32_t id, bool large) {
  return u"#{clanaward" + Decimal(id) + (large ? u"}" : u"s}");
}

std::u16string ClanAwardHintText(int32_t id) {
  for (const HintRow& row : HintRows()) {
    if (id < row.first || id > row.last) continue;
    const std::u16string format = Localize(u"$hierarchy.clan.awardhint" + Decimal(row.key));
    if (!row.formatted) return format;
    std::array<std::u16string, 10> ordinals;
    for (size_t i = 0; i < ordinals.size(); ++i) {
      // Index 0 holds the word of "$hierarchy.n1". All ten are localized on each call, even if the
      // row has only numbers.
      ordinals[i] = Localize(u"$hierarchy.n" + Decimal(static_cast<int32_t>(i + 1)));
    }
    // Id 502 lies in the row that starts at 501, so entry 1 is taken: the second ordinal word and
    // the number 3.
    const std::vector<HintArgument>& arguments = row.arguments[static_cast<size_t>(id - row.first)];
    auto argument = [&](size_t i) -> FormatArgument {
      if (arguments[i].ordinal) return FormatArgument(ordinals[static_cast<size_t>(arguments[i].value - 1)]);
      return FormatArgument(arguments[i].value);
    };
    // An entry that gets here has one or two arguments. A third would be dropped without notice,
    // and an entry with none must be marked as not formatted, or argument(0) would read past its
    // end.
    if (arguments.size() == 1) return FormatText(format, {argument(0)});
    return FormatText(format, {argument(0), argument(1)});
  }
  return {};
}

}  // namespace qlx
