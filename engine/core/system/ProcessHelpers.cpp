/*
 * Answers questions about this process and the user's other ones, converting the platform's UTF-8
 * text to wide strings on the way. Both "/" and "\" count as separators when a path is split.
 */
#include "engine/core/system/ProcessHelpers.h"

#include "engine/core/text/TextConversion.h"
#include "platform/ProcessInfo.h"
#include "platform/ProcessList.h"

namespace qlx {

namespace {

// The part after the last "/" or "\".
std::u16string FileNameOf(const std::u16string& path) {
  const size_t cut = path.find_last_of(u"/\\");
  return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::u16string GetExePath() {
  const std::string path = platform::ExecutablePath();
  if (!path.empty()) return Utf8ToWide(path);
  const auto arguments = platform::CommandLineArguments();
  if (arguments && !arguments->empty()) return Utf8ToWide(arguments->front());
  return std::u16string();
}

std::u16string GetExeFolder() { return GetExeFolder(GetExePath()); }

// The separator stays on, so a file name can be appended directly: "/opt/game/run" gives
// "/opt/game/".
std::u16string GetExeFolder(const std::u16string& exe_path) {
  const size_t cut = exe_path.find_last_of(u"/\\");
  if (cut == std::u16string::npos) return std::u16string();
  return exe_path.substr(0, cut + 1);
}

std::vector<std::u16string> GetCommandLineArgs() {
  std::vector<std::u16string> result;
  const auto arguments = platform::CommandLineArguments();
  if (!arguments) return result;
  for (const auto& argument : *arguments) result.push_back(Utf8ToWide(argument));
  return result;
}

int32_t FindProcessByExeName(const std::u16string& path) {
  const std::u16string target = ToLower(FileNameOf(path));
  // A path ending in a separator has no file name; without this check it would match a process
  // whose executable is blank.
  if (target.empty()) return 0;
  for (const auto& process : platform::ListUserProcesses()) {
    if (ToLower(FileNameOf(Utf8ToWide(process.executable))) == target) return process.id;
  }
  return 0;
}

bool KillProcess(int32_t id) {
  // FindProcessByExeName answers 0 for no match, so its result can be passed on without a test.
  if (id == 0) return false;
  return platform::KillUserProcess(id);
}

}  // namespace qlx
