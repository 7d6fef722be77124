/*
 * Defines the matrix of golden map dumps and the helpers for working with them. The case list
 * crosses sample settings with seeds and option bits, then adds one case for each scaled setting.
 * Each case yields a file name and a setting, looked up by id in the repository or read from XML.
 * The text helpers read a stored dump and report where it departs from a new one.
 */
#include "tools/mapgen_dump/GoldenMapCases.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLLoader.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapSetting.h"

namespace qlx {

namespace {

// The last two seeds sit on either side of the 32-bit sign boundary.
constexpr uint32_t kGoldenSeeds[] = {1, 2, 12345, 0x7FFFFFFFu, 0x80000000u};
constexpr uint16_t kBothImportances = 0x00C0;

std::string LineAt(const std::vector<std::string>& lines, size_t index) {
  return index < lines.size() ? lines[index] : std::string("<end of text>");
}

// A closing newline adds no empty line at the end: "a\nb\n" gives two lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

}  // namespace

const std::vector<GoldenSampleSetting>& GoldenSampleSettings() {
  static const std::vector<GoldenSampleSetting> settings = {
      {"test-small", 1}, {"test-wall", 2}, {"test-tutorial", 3}};
  return settings;
}

const std::vector<std::string>& ScaledSettingNames() {
  static const std::vector<std::string> names = {"scaled-50", "scaled-128", "scaled-254"};
  return names;
}

// Gives 43 cases: test-small has 5 seeds with 4 option values, the other two samples 5 with 2, and
// the scaled settings add 3.
std::vector<GoldenMapCase> GoldenMapCases() {
  std::vector<GoldenMapCase> cases;
  for (const GoldenSampleSetting& sample : GoldenSampleSettings()) {
    for (const uint32_t seed : kGoldenSeeds) {
      cases.push_back({sample.name, seed, 0x0000});
      cases.push_back({sample.name, seed, kBothImportances});
      if (std::string(sample.name) == "test-small") {
        cases.push_back({sample.name, seed, MapSetting::kAdmitImportance1});
        cases.push_back({sample.name, seed, MapSetting::kAdmitImportance2});
      }
    }
  }
  for (const std::string& name : ScaledSettingNames()) cases.push_back({name, 1, kBothImportances});
  return cases;
}

// Seed 1 of test-small with options 0x00C0 becomes "test-small-s1-o00C0.txt".
std::string GoldenFileName(const GoldenMapCase& golden) {
  char options[8];
  std::snprintf(options, sizeof(options), "%04X", static_cast<unsigned>(golden.options));
  return golden.setting + "-s" + std::to_string(golden.seed) + "-o" + options + ".txt";
}

IntrusivePtr<MapSetting> ReadSettingFile(const std::string& path) {
  XMLLoader loader(Utf8ToWide(path));
  IntrusivePtr<XMLElement> document = loader.Execute(true, false);
  auto setting = MakeIntrusive<MapSetting>(document.get());
  if (!setting->IsValid()) {
    LogLine(LogLevel::Warning) << "ReadSettingFile: cannot load map setting: " << path;
    return nullptr;
  }
  return setting;
}

IntrusivePtr<MapSetting> FindGoldenSetting(const std::string& name, const std::string& scaledFolder) {
  for (const GoldenSampleSetting& sample : GoldenSampleSettings()) {
    if (name == sample.name) return MapDataRepository::Instance().FindMapSetting(sample.id);
  }
  // A name must be in the list before it becomes part of a path.
  for (const std::string& scaled : ScaledSettingNames()) {
    if (name == scaled) return ReadSettingFile(scaledFolder + "/" + scaled + ".xml");
  }
  LogLine(LogLevel::Warning) << "FindGoldenSetting: unknown setting: " << name;
  return nullptr;
}

std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  const std::vector<std::string> want = SplitLines(expected);
  const std::vector<std::string> got = SplitLines(actual);
  size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  return "line " + std::to_string(line + 1) + ": expected \"" + LineAt(want, line) + "\", got \"" +
         LineAt(got, line) + "\"";
}

std::string ReadTextFile(const std::string& path) {
  // Binary mode keeps the line endings as stored, so the comparison sees the exact bytes.
  std::ifstream file(path, std::ios::binary);
  if (!file) return "";
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace qlx
