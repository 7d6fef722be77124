/*
 * Holds the rules for naming a team's units and stepping through their face options.
 * RandomFirstName draws built-in names until IsNameAcceptable takes one. Hair works in two steps:
 * HairChoices picks the base ids, and FaceOptionElement adds the colour to the chosen one. Apart
 * from the random generator, no state is shared.
 */
#include "client/lobby/MakeTeamRules.h"

#include "engine/core/base/Random.h"
#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

constexpr int32_t kNameDraws = 100;
constexpr int32_t kNamesPerSex = 10;
constexpr size_t kHairStyles = 3;

}  // namespace

const std::array<std::string_view, 20> DefaultFirstNames = {
    "Arlen", "Bram",  "Corvin", "Dax",  "Evert", "Falk",  "Garrick", "Hollis", "Ivo",  "Jory",
    "Ada",   "Brisa", "Celene", "Dara", "Elin",  "Fenna", "Greta",   "Hana",   "Isla", "Juno",
};

bool IsNameAcceptable(std::string_view name, const TeamNames& names, int32_t current) {
  if (name.empty() || name.find_first_not_of(AllowedNameCharacters) != std::string_view::npos) return false;
  const std::string upper = ToUpper(name);
  // The second bound keeps the index inside the array even if current is too large; a negative
  // current compares with no name.
  for (int32_t i = 0; i <= current && i < kTeamSize; ++i) {
    if (ToUpper(names[static_cast<size_t>(i)]) == upper) return false;
  }
  return true;
}

bool IsAsciiText(std::u16string_view text) {
  for (char16_t c : text) {
    if (c > 0x7F) return false;
  }
  return true;
}

std::optional<int32_t> StepSwitcherIndex(int32_t index, int32_t count, int32_t tag) {
  if (count <= 0) return std::nullopt;
  // A tag of 0 counts as forward. With three values, index 2 steps on to 3 and wraps to 0, and
  // index 0 steps back to -1 and wraps to 2.
  const int32_t next = index + (tag < 0 ? -1 : 1);
  if (next < 0) return count - 1;
  if (next >= count) return 0;
  return next;
}

int32_t RandomSwitcherIndex(int32_t count) {
  if (count <= 0) return 0;
  return static_cast<int32_t>(Rand() % static_cast<uint32_t>(count));
}

std::string RandomFirstName(bool male, const TeamNames& names, int32_t current) {
  const size_t first = male ? 0 : kNamesPerSex;
  for (int32_t draw = 0; draw < kNameDraws; ++draw) {
    const std::string name(DefaultFirstNames[first + Rand() % kNamesPerSex]);
    if (IsNameAcceptable(name, names, current)) return name;
  }
  // At most three stored names can clash, so one of the digits 1 to 4 is always free.
  const std::string base(DefaultFirstNames[first]);
  for (char digit = '1'; digit <= '9'; ++digit) {
    if (IsNameAcceptable(base + digit, names, current)) return base + digit;
  }
  return base;
}

std::vector<int32_t> HairChoices(const std::vector<uint16_t>& partElements) {
  std::vector<int32_t> choices;
  for (uint16_t id : partElements) {
    if (choices.size() == kHairStyles) break;
    if (id % 10 == 1) choices.push_back(id);
  }
  return choices;
}

int32_t FaceOptionElement(int32_t option, int32_t value, int32_t hairColor) {
  // Hair id 11 with colour 2 gives element 13.
  return option == kHairOption ? value + hairColor : value;
}

std::u16string HairColorKey(int32_t value) {
  return u"$hierarchy.Screen.MakeTeam.haircolor" + Utf8ToWide(std::to_string(value + 1));
}

}  // namespace qlx
