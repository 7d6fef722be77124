/*
 * Feeds the log fixed machine data through replaceable callbacks and builds the header text
 * expected from them. The two functions repeat the same values by hand, so a change in one needs
 * the matching change in the other.
 */
#include "tests/support/FixedLogMachine.h"

#include "engine/core/log/LogMachineTexts.h"

namespace qlx::test {

void InstallFixedLogMachine() {
  LogMachineSource source;
  source.local_time = [] {
    std::tm time{};
    // tm counts years from 1900 and months from 0, so 120 and 5 mean June 2020.
    time.tm_year = 120;
    time.tm_mon = 5;
    time.tm_mday = 18;
    time.tm_hour = 10;
    time.tm_min = 56;
    time.tm_sec = 48;
    return time;
  };
  source.host_name = [] { return std::optional<std::string>("testhost"); };
  source.locale = [] { return std::string("en_US.UTF-8"); };
  source.processor = [] { return platform::ProcessorInfo{"GenuineIntel", "Test CPU", 3000}; };
  source.memory = [] {
    // The 64-bit type matters: 8192 MiB is 2^33 bytes, too large for a 32-bit product.
    constexpr uint64_t kMiB = 1 << 20;
    return platform::MemoryInfo{8192 * kMiB, 4096 * kMiB, 2048 * kMiB, 1024 * kMiB};
  };
  source.os = [] { return platform::OsInfo{"TestOS 1.0", "6.1.0", "x86_64"}; };
  source.build_date = [] { return std::string("Jun 18 2020"); };
  SetLogMachineSourceForTest(std::move(source));
}

std::vector<std::string> FixedLogHeader() {
  const std::string stamp = "20/06/18 10:56:48: ";
  const std::string rule(68, '-');
  std::vector<std::string> lines;
  for (const std::string& text :
       {rule, std::string("OS: TestOS 1.0 6.1.0 x86_64"), std::string("Computer: testhost"),
        std::string("Language: en_US.UTF-8"), std::string("Processor: GenuineIntel, Test CPU, ~3000 Mhz"),
        std::string("Memory status: physical 8192.0 mb (available 4096.0 mb), virtual 2048.0 mb (available "
                    "1024.0 mb)"),
        std::string("Framework compiled at Jun 18 2020"), rule}) {
    // The stamp and brackets go around each text, giving for example "20/06/18 10:56:48: [
    // Computer: testhost ]".
    lines.push_back(stamp + "[ " + text + " ]\n");
  }
  return lines;
}

}  // namespace qlx::test
