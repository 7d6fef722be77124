#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/settings/UserConfig.h"
#include "engine/core/files/File.h"
#include "engine/core/files/Paths.h"
#include "engine/core/files/ReplaceFile.h"
#include "engine/core/tasks/Clock.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"

namespace qlx::fuzz {

// A clock whose file time stands still, so that no favourite expires between two saves.
class StillFileClock : public Clock {
 public:
  uint64_t Counter() override { return 0; }
  uint64_t Frequency() override { return 1000; }
  uint64_t Ticks() override { return 0; }
  void Delay(uint32_t) override {}
  uint64_t FileTimeNow() override { return 134417232000000000; }
  int64_t LocalOffsetSeconds() override { return 0; }
};

// What a hostile settings file did.
struct UserConfigFuzzResult {
  bool loaded = false;
  // Save, Load and Save again wrote the same text (true when nothing loaded).
  bool stable = true;
};

inline std::string ReadWholeFile(const std::u16string& path) {
  File file;
  if (!file.Open(path, File::kModeRead)) return {};
  std::string text(static_cast<size_t>(file.GetSize()), '\0');
  const int32_t read = file.Read(text.data(), static_cast<int32_t>(text.size()));
  text.resize(read > 0 ? static_cast<size_t>(read) : 0);
  return text;
}

// Loads the bytes as the settings file "fuzz.cfg" of the storage folder (which ends with a separator);
// whenever they load, saves, loads the saved file into fresh settings and saves again.
inline UserConfigFuzzResult CheckUserConfig(const uint8_t* data, size_t size, const std::u16string& folder) {
  SetClockForTest(std::make_shared<StillFileClock>());
  Core::Instance().SetStorageFolder(folder);
  const std::u16string path = JoinPath(folder, u"fuzz.cfg");
  UserConfigFuzzResult result;
  if (!ReplaceFileContents(path, std::string_view(reinterpret_cast<const char*>(data), size))) return result;
  std::string first;
  {
    UserConfig config;
    result.loaded = config.Load("fuzz.cfg");
    if (!result.loaded) return result;
    config.Save();
    first = ReadWholeFile(path);
  }
  UserConfig again;
  result.stable = again.Load("fuzz.cfg") && ReadWholeFile(path) == first;
  again.Save();
  result.stable = result.stable && ReadWholeFile(path) == first;
  return result;
}

}  // namespace qlx::fuzz
