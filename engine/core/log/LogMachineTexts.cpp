/*
 * Builds the short texts for a log line's time prefix and for the header block of a log target.
 * Each getter asks one replaceable source for its raw value, falls back to the platform's answer
 * when that source is unset, and formats what it got. The source is a single object shared by the
 * whole process, so a replacement affects each later call until it is reset.
 */
#include "engine/core/log/LogMachineTexts.h"

#include "engine/core/text/FormatText.h"
#include "platform/LocalTime.h"

namespace qlx {

namespace {

// Never destroyed: singleton destructors still write log lines at exit.
LogMachineSource& Source() {
  static LogMachineSource* source = new LogMachineSource();
  return *source;
}

// An empty std::function tests false, so the fallback runs only when no seam is installed. Its
// result must convert to T.
template <typename T, typename Default>
T Ask(const std::function<T()>& seam, Default fallback) {
  return seam ? seam() : fallback();
}

// Bytes as single-precision mebibytes.
float Mebibytes(uint64_t bytes) { return static_cast<float>(bytes) * (1.0f / 1048576.0f); }

}  // namespace

std::string GetLogTimestamp() {
  const std::tm time = Ask(Source().local_time, &platform::LocalTimeNow);
  char buffer[128];
  // strftime returns the length without the terminator, or 0 when the buffer is too small, which
  // would give an empty prefix.
  const size_t length = std::strftime(buffer, sizeof(buffer), "%y/%m/%d %H:%M:%S: ", &time);
  return std::string(buffer, length);
}

std::string GetOSVersionText() {
  const platform::OsInfo os = Ask(Source().os, &platform::GetOsInfo);
  std::string text;
  // Empty parts add no space: "Name", "" and "x86_64" give "Name x86_64".
  for (const std::string* part : {&os.pretty_name, &os.release, &os.machine}) {
    if (part->empty()) continue;
    if (!text.empty()) text += ' ';
    text += *part;
  }
  return text.empty() ? "Unknown" : text;
}

std::string GetComputerNameText() {
  const std::optional<std::string> name = Ask(Source().host_name, &platform::GetHostName);
  return name && !name->empty() ? *name : "Unknown Windows PC";
}

std::string GetSystemLanguageText() { return Ask(Source().locale, &platform::GetMessagesLocale); }

std::string GetProcessorText() {
  const platform::ProcessorInfo cpu = Ask(Source().processor, &platform::GetProcessorInfo);
  return cpu.vendor + ", " + cpu.model + ", ~" + std::to_string(cpu.mhz) + " Mhz";
}

std::string GetMemoryStatusText() {
  const platform::MemoryInfo memory = Ask(Source().memory, &platform::GetMemoryInfo);
  return FormatText("physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)",
                    {Mebibytes(memory.physical_total), Mebibytes(memory.physical_available),
                     Mebibytes(memory.swap_total), Mebibytes(memory.swap_available)});
}

std::string GetBuildDateText() {
  // __DATE__ is fixed when this source file is compiled, so a build that does not recompile it
  // keeps the earlier date.
  return Ask(Source().build_date, [] { return std::string(__DATE__); });
}

void SetLogMachineSourceForTest(LogMachineSource source) { Source() = std::move(source); }

void ResetLogMachineSourceForTest() { Source() = LogMachineSource(); }

}  // namespace qlx
