#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// The characters a unit name may hold: Latin letters, digits, underscore and hyphen.
inline constexpr std::string_view AllowedNameCharacters =
    "qwertyuiopasdfghjklzxcvbnm_QWERTYUIOPASDFGHJKLZXCVBNM1234567890-";
// Built-in first names: 0 to 9 male, 10 to 19 female.
extern const std::array<std::string_view, 20> DefaultFirstNames;

inline constexpr int32_t kTeamSize = 3;
using TeamNames = std::array<std::string, kTeamSize>;

// A name is acceptable when it is not empty, holds only allowed characters and differs, ignoring case,
// from the stored names of the units 0 up to and including the current one.
bool IsNameAcceptable(std::string_view name, const TeamNames& names, int32_t current);
// Whether every character is below U+0080 (narrowing would change the others).
bool IsAsciiText(std::u16string_view text);

// A switcher arrow's step: |tag| - 1 is the option, a negative tag steps back; the index wraps at both
// ends. None for a list without values.
std::optional<int32_t> StepSwitcherIndex(int32_t index, int32_t count, int32_t tag);
// A random position in a list of count values (Rand() mod count), 0 for an empty list.
int32_t RandomSwitcherIndex(int32_t count);
// A random acceptable first name of the sex (entries 0 to 9 male, 10 to 19 female). After 100 draws
// that all clash it is the sex's first name with the lowest digit 1 to 9 appended that is acceptable.
std::string RandomFirstName(bool male, const TeamNames& names, int32_t current);

// The face options: 0 the hair (its variant is the hair colour, option 1), 1 the hair colour, 2 to 5 the
// elements of parts 0, 7, 10 and 9.
inline constexpr int32_t kFaceOptionCount = 6;
inline constexpr int32_t kHairOption = 0;
inline constexpr int32_t kHairColorOption = 1;
inline constexpr int32_t kHairColors = 3;
// The face part of each option from 2 on; the hair's part is 6.
inline constexpr int32_t kHairPart = 6;
inline constexpr std::array<int32_t, kFaceOptionCount> kFaceOptionParts = {kHairPart, -1, 0, 7, 10, 9};
// The hair ids offered: the first three of the part's ids that end in 1.
std::vector<int32_t> HairChoices(const std::vector<uint16_t>& partElements);
// The element an option's value stands for: the hair id plus its colour, else the value itself.
int32_t FaceOptionElement(int32_t option, int32_t value, int32_t hairColor);
// The caption key of a hair colour value (0 to 2): "$hierarchy.Screen.MakeTeam.haircolor1" to "…3".
std::u16string HairColorKey(int32_t value);

}  // namespace qlx
