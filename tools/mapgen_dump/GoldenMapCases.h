#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class MapSetting;

// One checked-in dump: a setting by name, a seed and the option bits.
struct GoldenMapCase {
  std::string setting;
  uint32_t seed = 0;
  uint16_t options = 0;
};

// Where the golden dumps and the scaled settings live, below the source root.
inline constexpr const char* kGoldenMapFolder = "tests/game/battle/golden/mapgen";
inline constexpr const char* kScaledSettingFolder = "bench/data/mapgen";

// The sample settings of the golden dumps with their ids.
struct GoldenSampleSetting {
  const char* name;
  uint16_t id;
};
const std::vector<GoldenSampleSetting>& GoldenSampleSettings();
// The scaled settings' names ("scaled-50", …), each a file of that name in the scaled folder.
const std::vector<std::string>& ScaledSettingNames();

// Every golden case, in a fixed order.
std::vector<GoldenMapCase> GoldenMapCases();
// "<setting>-s<seed>-o<HEX4>.txt".
std::string GoldenFileName(const GoldenMapCase& golden);

// A sample setting by name from the map data repository, or a scaled setting read from its file; null
// (logged) when neither knows the name.
IntrusivePtr<MapSetting> FindGoldenSetting(const std::string& name, const std::string& scaledFolder);
// Reads a setting file directly (it is not in the setting list); null when it does not load.
IntrusivePtr<MapSetting> ReadSettingFile(const std::string& path);

// Empty when both texts are equal, else the first line that differs: its number and both lines.
std::string FirstDifference(const std::string& expected, const std::string& actual);
// The text of a file, or empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace qlx
