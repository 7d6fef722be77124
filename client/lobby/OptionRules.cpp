/*
 * Holds the calculations behind the options screen, apart from any widgets: volume bars and their
 * steps, stepping through a list of choices, the language and display mode lists, and the setting
 * behind an option number. Choices are passed around as list positions, which the functions here
 * convert to and from the real values.
 */
#include "client/lobby/OptionRules.h"

#include <algorithm>
#include <cmath>

#include "client/settings/UserConfigSettings.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/locale/LocaleManager.h"

namespace qlx {

namespace {

constexpr int32_t kLastVolumeStep = kVolumeSteps - 1;
// Options 7 to 10 are the friend notifications, 11 to 17 the ignore filters.
constexpr int32_t kFirstNotification = 7;
constexpr int32_t kFirstIgnoreFilter = 11;
constexpr int32_t kFastUnitMovement = 30;
constexpr int32_t kNotifyNewGame = 31;

// Accepts one to six digits and nothing else, neither sign nor space. The length limit keeps the
// value at 999999 or below, so it cannot overflow.
std::optional<int32_t> ParseNumber(std::u16string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

// Each text marks its own step: with four steps, index 1 would read ".|..".
std::vector<std::u16string> VolumeBarTexts() {
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < kVolumeSteps; ++i) {
    std::u16string bar(static_cast<size_t>(kVolumeSteps), u'.');
    bar[static_cast<size_t>(i)] = u'|';
    texts.push_back(bar);
  }
  return texts;
}

int32_t VolumeIndex(float volume) {
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(volume)) return 0;
  const float steps =
      std::clamp(volume * static_cast<float>(kLastVolumeStep), 0.0f, static_cast<float>(kLastVolumeStep));
  // Rounds down: with a last step of 10, a volume of 0.57 gives 5.
  return static_cast<int32_t>(steps);
}

float VolumeOfIndex(int32_t index) {
  return static_cast<float>(std::clamp(index, 0, kLastVolumeStep)) / static_cast<float>(kLastVolumeStep);
}

// With three entries, increasing from 2 wraps to 0, or stays at 2 if stopsAtEnds is set. An empty
// list has no next index.
std::optional<int32_t> StepOptionIndex(int32_t current, int32_t count, bool increase, bool stopsAtEnds) {
  if (count <= 0) return std::nullopt;
  const int32_t next = current + (increase ? 1 : -1);
  if (stopsAtEnds) return std::clamp(next, 0, count - 1);
  if (next < 0) return count - 1;
  if (next > count - 1) return 0;
  return next;
}

OptionChoice LanguageChoice(const std::map<int32_t, std::string>& languages, int32_t currentLanguage) {
  OptionChoice choice;
  for (const auto& [index, file] : languages) {
    // The position in the list, not the language number: for languages 0, 2 and 5, current
    // language 5 gives 2.
    if (index == currentLanguage) choice.current = static_cast<int32_t>(choice.values.size());
    choice.values.push_back(Utf8ToWide(LocaleManager::GetLanguageName(index)));
  }
  return choice;
}

std::u16string DisplayModeText(const DisplayMode& mode) {
  return Utf8ToWide(std::to_string(mode.width) + "x" + std::to_string(mode.height));
}

OptionChoice DisplayModeChoice(const std::vector<DisplayMode>& modes, int32_t width, int32_t height) {
  OptionChoice choice;
  for (const DisplayMode& mode : modes) {
    // If several modes share the size, the last one becomes current.
    if (mode.width == width && mode.height == height)
      choice.current = static_cast<int32_t>(choice.values.size());
    choice.values.push_back(DisplayModeText(mode));
  }
  return choice;
}

// Reads back what DisplayModeText writes, so both must keep the same form. "1024x768" splits at
// position 4; a second x fails as a non-digit.
std::optional<DisplayMode> ParseDisplayModeText(std::u16string_view text) {
  const size_t x = text.find(u'x');
  if (x == std::u16string_view::npos) return std::nullopt;
  const std::optional<int32_t> width = ParseNumber(text.substr(0, x));
  const std::optional<int32_t> height = ParseNumber(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  DisplayMode mode;
  mode.width = *width;
  mode.height = *height;
  return mode;
}

// Maps an option number to its flag, so 13 gives ignoreFlags[2]. The pointer leads into settings
// and must not outlive it; numbers without a flag give null.
bool* OptionFlag(UserConfigSettings& settings, int32_t number) {
  const auto notifications = static_cast<int32_t>(settings.friendNotifications.size());
  const auto filters = static_cast<int32_t>(settings.ignoreFlags.size());
  if (number >= kFirstNotification && number < kFirstNotification + notifications)
    return &settings.friendNotifications[static_cast<size_t>(number - kFirstNotification)];
  if (number >= kFirstIgnoreFilter && number < kFirstIgnoreFilter + filters)
    return &settings.ignoreFlags[static_cast<size_t>(number - kFirstIgnoreFilter)];
  if (number == kFastUnitMovement) return &settings.fastUnitMovement;
  if (number == kNotifyNewGame) return &settings.notifyNewGame;
  return nullptr;
}

}  // namespace qlx
