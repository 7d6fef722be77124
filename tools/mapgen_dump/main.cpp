// mapgen_dump: prints the canonical dump of one generated map, or rewrites every golden dump.
//   mapgen_dump [--data <root>] [--scaled <folder>] --setting <id|name> --seed <n> --options <hex>
//   mapgen_dump [--data <root>] [--scaled <folder>] --golden <folder>
// Run from the source root: the data root defaults to "data", the scaled settings to bench/data/mapgen.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapSetting.h"
#include "tools/mapgen_dump/GoldenMapCases.h"
#include "tools/mapgen_dump/MapDump.h"

namespace {

using namespace qlx;

struct Arguments {
  // Left empty, the repository keeps its own data root.
  std::string data;
  std::string scaled = kScaledSettingFolder;
  std::string golden;
  std::string setting;
  // Optional, because 0 is a valid seed and must differ from a seed that was not given.
  std::optional<uint32_t> seed;
  uint16_t options = 0;
};

// A seed as the battle start gives it (a signed 32-bit value, taken bit for bit), as an unsigned value
// or in hexadecimal after "0x".
std::optional<uint32_t> ParseSeed(std::string_view text) {
  int base = 10;
  // std::from_chars does not accept a "0x" prefix, so it is cut off here and selects the base.
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  // 64 bits hold both the signed and the unsigned 32-bit range, so the bounds can be checked after
  // parsing.
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be used up: "12x" stops at the "x" and is refused.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < INT32_MIN || value > int64_t{UINT32_MAX}) return std::nullopt;
  // The conversion wraps modulo 2^32: -1 becomes 0xFFFFFFFF, and -2147483648 becomes 0x80000000,
  // the same seed as 2147483648.
  return static_cast<uint32_t>(value);
}

// The text is read as hexadecimal with or without the prefix, so "10" means 16; "10000" exceeds 16
// bits and is refused.
std::optional<uint16_t> ParseOptions(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 0xFFFF)
    return std::nullopt;
  return static_cast<uint16_t>(value);
}

int Usage() {
  std::fprintf(stderr,
               "usage: mapgen_dump [--data <root>] [--scaled <folder>] --setting <id|name> --seed <n> "
               "--options <hex>\n"
               "       mapgen_dump [--data <root>] [--scaled <folder>] --golden <folder>\n");
  return 2;
}

// Arguments come strictly in pairs of key and value. A key without a value, an unknown key or an
// unreadable number yields nullopt, which main answers with the usage text. When a key is
// repeated, the last value wins.
std::optional<Arguments> ParseArguments(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view key = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    if (key == "--data") {
      arguments.data = value;
    } else if (key == "--scaled") {
      arguments.scaled = value;
    } else if (key == "--golden") {
      arguments.golden = value;
    } else if (key == "--setting") {
      arguments.setting = value;
    } else if (key == "--seed") {
      arguments.seed = ParseSeed(value);
      if (!arguments.seed) return std::nullopt;
    } else if (key == "--options") {
      const std::optional<uint16_t> options = ParseOptions(value);
      if (!options) return std::nullopt;
      arguments.options = *options;
    } else {
      return std::nullopt;
    }
  }
  return arguments;
}

// Text that is a whole decimal number up to 65535 counts as an id. Anything else is looked up as a
// name, so "12a" and "70000" both go to FindGoldenSetting.
IntrusivePtr<MapSetting> FindSetting(const Arguments& arguments) {
  uint32_t id = 0;
  const std::string& text = arguments.setting;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error == std::errc() && end == text.data() + text.size() && id <= 0xFFFF)
    return MapDataRepository::Instance().FindMapSetting(static_cast<uint16_t>(id));
  return FindGoldenSetting(text, arguments.scaled);
}

// Goes on after a failed case, so one run reports all the cases that fail, and answers 1 if there
// was at least one.
int WriteGolden(const Arguments& arguments) {
  int failures = 0;
  for (const GoldenMapCase& golden : GoldenMapCases()) {
    const IntrusivePtr<MapSetting> setting = FindGoldenSetting(golden.setting, arguments.scaled);
    const std::string path = arguments.golden + "/" + GoldenFileName(golden);
    if (setting == nullptr) {
      std::fprintf(stderr, "mapgen_dump: no setting %s\n", golden.setting.c_str());
      ++failures;
      continue;
    }
    // Binary mode keeps "\n" as one byte on every platform, matching how ReadTextFile reads the
    // dumps. The golden folder must exist already, since opening a file does not create it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << DumpGeneratedMap(*setting, golden.seed, golden.options);
    // A file that did not open ends up here as well, because its stream is already in the failed
    // state.
    if (!file) {
      std::fprintf(stderr, "mapgen_dump: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> arguments = ParseArguments(argc, argv);
  if (!arguments) return Usage();
  // Comes before the first lookup, so that the settings are sought below the given root.
  if (!arguments->data.empty()) MapDataRepository::Instance().SetDataRootForTest(arguments->data);
  // With --golden the single-map options are ignored, even when present.
  if (!arguments->golden.empty()) return WriteGolden(*arguments);
  // Options may be left out and then stay 0; the setting and the seed may not.
  if (arguments->setting.empty() || !arguments->seed) return Usage();
  const IntrusivePtr<MapSetting> setting = FindSetting(*arguments);
  if (setting == nullptr) {
    std::fprintf(stderr, "mapgen_dump: no setting %s\n", arguments->setting.c_str());
    return 1;
  }
  const std::string dump = DumpGeneratedMap(*setting, *arguments->seed, arguments->options);
  std::fwrite(dump.data(), 1, dump.size(), stdout);
  return 0;
}
