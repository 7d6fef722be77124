#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "platform/MachineInfo.h"

namespace qlx {

// The time prefix of each log line: the local time as "%y/%m/%d %H:%M:%S: ".
std::string GetLogTimestamp();

// The texts of a log target's header block.
std::string GetOSVersionText();     // "PRETTY_NAME release machine", else "Unknown"
std::string GetComputerNameText();  // the host name, else "Unknown Windows PC"
std::string GetSystemLanguageText();
std::string GetProcessorText();  // "vendor, model, ~N Mhz"
std::string
GetMemoryStatusText();  // "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)"
std::string GetBuildDateText();  // the compiler's date of the engine's build, "Jun 18 2020"

// Where the texts come from; each member left empty keeps the system's answer.
struct LogMachineSource {
  std::function<std::tm()> local_time;
  std::function<std::optional<std::string>()> host_name;
  std::function<std::string()> locale;
  std::function<platform::ProcessorInfo()> processor;
  std::function<platform::MemoryInfo()> memory;
  std::function<platform::OsInfo()> os;
  std::function<std::string()> build_date;
};

// Seam: replaces the sources until ResetLogMachineSourceForTest.
void SetLogMachineSourceForTest(LogMachineSource source);
void ResetLogMachineSourceForTest();

}  // namespace qlx
