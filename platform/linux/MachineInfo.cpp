/*
 * Gathers facts about the host from text files under /proc, /etc and /usr/lib, and from uname,
 * gethostname and the environment. The Parse functions work on text alone and share ForEachPair,
 * which splits lines into trimmed keys and values; the Get functions feed them the system's files.
 * A file that cannot be read counts as empty text, so its fields keep their defaults and no error
 * is reported.
 */
#include "platform/MachineInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/Environment.h"

namespace qlx::platform {

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Calls visit(key, value) for each "key<separator>value" line until it answers false.
template <typename Visit>
void ForEachPair(std::string_view text, char separator, Visit visit) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // The line is cut off before it is examined, so skipping it below still moves the loop
    // forward.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t split = line.find(separator);
    // Lines without the separator are passed over; in the others only the first separator splits,
    // so a value may contain it again.
    if (split == std::string_view::npos) continue;
    if (!visit(Trim(line.substr(0, split)), Trim(line.substr(split + 1)))) return;
  }
}

std::string ReadSmallFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream content;
  // Files under /proc report a size of zero, so the content is streamed to its end instead of
  // being sized beforehand.
  content << in.rdbuf();
  std::string text = content.str();
  constexpr size_t kLimit = 1 << 20;
  if (text.size() > kLimit) text.resize(kLimit);
  return text;
}

uint64_t KibToBytes(std::string_view value) {
  uint64_t kib = 0;
  // Parsing stops at the first character that is not a digit: "16384 kB" gives 16384 and so
  // 16777216 bytes. Text that starts with no digit leaves 0.
  std::from_chars(value.data(), value.data() + value.size(), kib);
  // A product that would not fit is held at the maximum instead of wrapping to a small number.
  if (kib > std::numeric_limits<uint64_t>::max() / 1024) return std::numeric_limits<uint64_t>::max();
  return kib * 1024;
}

std::string Unquote(std::string_view value) {
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  std::string result;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash is dropped and the next character taken literally, so \$ becomes $; a backslash
    // at the very end stays.
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    result += value[i];
  }
  return result;
}

}  // namespace

std::optional<std::string> GetHostName() {
  char name[256] = {};
  // The last byte is withheld from gethostname and stays zero, so a truncated name is still
  // terminated.
  if (::gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') return std::nullopt;
  return std::string(name);
}

std::string GetMessagesLocale() {
  // This is the POSIX order of precedence; a variable that is set but empty counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = GetEnv(variable);
    if (value && !value->empty()) return *value;
  }
  return "C";
}

ProcessorInfo ParseCpuInfo(std::string_view text) {
  ProcessorInfo info;
  bool seen_mhz = false;
  // A "processor" line opens each block. The first one arrives with nothing collected and lets the
  // walk go on; the next one ends it once a vendor, model or clock line was seen.
  ForEachPair(text, ':', [&](std::string_view key, std::string_view value) {
    if (key == "vendor_id" && info.vendor.empty()) {
      info.vendor = value;
    } else if (key == "model name" && info.model.empty()) {
      info.model = value;
    } else if (key == "cpu MHz" && !seen_mhz) {
      seen_mhz = true;
      double mhz = 0;
      std::from_chars(value.data(), value.data() + value.size(), mhz);
      // Rounds to the nearest whole number, 2399.998 to 2400; the upper bound keeps the cast
      // within uint32_t.
      if (mhz > 0 && mhz < 4.0e9) info.mhz = static_cast<uint32_t>(mhz + 0.5);
    }
    // The first processor's block is enough.
    return key != "processor" || (info.vendor.empty() && info.model.empty() && !seen_mhz);
  });
  return info;
}

MemoryInfo ParseMemInfo(std::string_view text) {
  MemoryInfo info;
  ForEachPair(text, ':', [&](std::string_view key, std::string_view value) {
    if (key == "MemTotal") info.physical_total = KibToBytes(value);
    if (key == "MemAvailable") info.physical_available = KibToBytes(value);
    if (key == "SwapTotal") info.swap_total = KibToBytes(value);
    if (key == "SwapFree") info.swap_available = KibToBytes(value);
    return true;
  });
  return info;
}

std::string ParseOsReleasePrettyName(std::string_view text) {
  std::string name;
  ForEachPair(text, '=', [&](std::string_view key, std::string_view value) {
    // Answering true moves on to the next line, and false ends the walk at the first match.
    if (key != "PRETTY_NAME") return true;
    name = Unquote(value);
    return false;
  });
  return name;
}

ProcessorInfo GetProcessorInfo() { return ParseCpuInfo(ReadSmallFile("/proc/cpuinfo")); }

MemoryInfo GetMemoryInfo() { return ParseMemInfo(ReadSmallFile("/proc/meminfo")); }

OsInfo GetOsInfo() {
  OsInfo info;
  info.pretty_name = ParseOsReleasePrettyName(ReadSmallFile("/etc/os-release"));
  // The second file is tried when the first is absent and also when it has no usable PRETTY_NAME.
  if (info.pretty_name.empty())
    info.pretty_name = ParseOsReleasePrettyName(ReadSmallFile("/usr/lib/os-release"));
  struct utsname names {};
  if (::uname(&names) == 0) {
    info.release = names.release;
    info.machine = names.machine;
  }
  return info;
}

}  // namespace qlx::platform
