#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/window/DisplayMode.h"

namespace qlx {

struct UserConfigSettings;

// The value texts of one option and the chosen one.
struct OptionChoice {
  std::vector<std::u16string> values;
  int32_t current = 0;

  bool operator==(const OptionChoice&) const = default;
};

// The volume options have 16 steps, shown as a bar that moves one place per step.
inline constexpr int32_t kVolumeSteps = 16;
std::vector<std::u16string> VolumeBarTexts();
// The step of a volume: volume × 15 truncated, within 0 to 15 (NaN: 0).
int32_t VolumeIndex(float volume);
float VolumeOfIndex(int32_t index);

// The next index of an option with count values after a decrease or increase: the volumes stop at the
// ends, every other option wraps. None for an option without values.
std::optional<int32_t> StepOptionIndex(int32_t current, int32_t count, bool increase, bool stopsAtEnds);

// The found languages in ascending index, by name, and the position of the current one (else 0).
OptionChoice LanguageChoice(const std::map<int32_t, std::string>& languages, int32_t currentLanguage);

// "1024x768" for a mode of 1024 by 768.
std::u16string DisplayModeText(const DisplayMode& mode);
// The modes and the position of the one of the stored size (else 0).
OptionChoice DisplayModeChoice(const std::vector<DisplayMode>& modes, int32_t width, int32_t height);
// Width and height of a mode text: the numbers before and after the first "x".
std::optional<DisplayMode> ParseDisplayModeText(std::u16string_view text);

// The per-nickname flag an option edits; null for an option that is no flag.
bool* OptionFlag(UserConfigSettings& settings, int32_t number);

}  // namespace qlx
