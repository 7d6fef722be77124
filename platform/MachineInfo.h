#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlx::platform {

struct ProcessorInfo {
  std::string vendor;
  std::string model;
  uint32_t mhz = 0;
};

// Sizes in bytes; swap stands for the page file.
struct MemoryInfo {
  uint64_t physical_total = 0;
  uint64_t physical_available = 0;
  uint64_t swap_total = 0;
  uint64_t swap_available = 0;
};

struct OsInfo {
  std::string pretty_name;  // os-release PRETTY_NAME
  std::string release;      // uname release
  std::string machine;      // uname machine
};

// The host name; none when it cannot be read or is empty.
std::optional<std::string> GetHostName();

// The locale of messages: LC_ALL, else LC_MESSAGES, else LANG (the first set and not empty), else "C".
std::string GetMessagesLocale();

ProcessorInfo GetProcessorInfo();  // /proc/cpuinfo, first processor
MemoryInfo GetMemoryInfo();        // /proc/meminfo
OsInfo GetOsInfo();                // /etc/os-release (else /usr/lib/os-release) and uname

// The parsers behind them, over the files' text.
ProcessorInfo ParseCpuInfo(std::string_view text);
MemoryInfo ParseMemInfo(std::string_view text);
std::string ParseOsReleasePrettyName(std::string_view text);

}  // namespace qlx::platform
