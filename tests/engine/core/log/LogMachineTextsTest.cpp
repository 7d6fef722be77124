/*
 * Checks the machine and time texts used by the log, first with replaced sources and then by shape
 * alone. A test fills a LogMachineSource with lambdas and installs it, and the text functions
 * called afterwards draw on it. Exact texts are compared where the answers are fixed; otherwise
 * just lengths, separators and digits are.
 */
#include "engine/core/log/LogMachineTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/FixedLogMachine.h"

namespace {

using qlx::platform::MemoryInfo;
using qlx::platform::OsInfo;

TEST(LogMachineTexts, FixedSourcesFillTheTexts) {
  qlx::test::InstallFixedLogMachine();
  EXPECT_EQ(qlx::GetLogTimestamp(), "20/06/18 10:56:48: ");
  EXPECT_EQ(qlx::GetOSVersionText(), "TestOS 1.0 6.1.0 x86_64");
  EXPECT_EQ(qlx::GetComputerNameText(), "testhost");
  EXPECT_EQ(qlx::GetProcessorText(), "GenuineIntel, Test CPU, ~3000 Mhz");
  EXPECT_EQ(qlx::GetBuildDateText(), "Jun 18 2020");
}

TEST(LogMachineTexts, FallbacksWhenTheSystemHasNoAnswer) {
  qlx::LogMachineSource source;
  source.host_name = [] { return std::optional<std::string>(); };
  source.os = [] { return OsInfo{}; };
  source.processor = [] { return qlx::platform::ProcessorInfo{}; };
  source.memory = [] { return MemoryInfo{}; };
  qlx::SetLogMachineSourceForTest(source);
  EXPECT_EQ(qlx::GetComputerNameText(), "Unknown Windows PC");
  EXPECT_EQ(qlx::GetOSVersionText(), "Unknown");
  // Empty parts keep their separators, so the text has the same layout with or without answers.
  EXPECT_EQ(qlx::GetProcessorText(), ", , ~0 Mhz");
  EXPECT_EQ(qlx::GetMemoryStatusText(),
            "physical 0.0 mb (available 0.0 mb), virtual 0.0 mb (available 0.0 mb)");
  // An empty system name must not leave a blank before the version.
  source.os = [] { return OsInfo{"", "6.1.0", "aarch64"}; };
  qlx::SetLogMachineSourceForTest(source);
  EXPECT_EQ(qlx::GetOSVersionText(), "6.1.0 aarch64");
}

TEST(LogMachineTexts, MemoryIsShownInSinglePrecisionMebibytes) {
  qlx::LogMachineSource source;
  source.memory = [] {
    // The values are bytes, in the order total and available physical, then total and available
    // virtual. Divided by 1048576 they give 16384000.0, 1.5, 0.1 (0.09999 rounded) and 1048576.0,
    // where the one extra byte disappears.
    return MemoryInfo{16'777'216'000ull * 1024, 1'572'864, 104'857, (uint64_t{1} << 40) + 1};
  };
  qlx::SetLogMachineSourceForTest(source);
  EXPECT_EQ(qlx::GetMemoryStatusText(),
            "physical 16384000.0 mb (available 1.5 mb), virtual 0.1 mb (available 1048576.0 mb)");
}

// Whether text matches a pattern where '9' stands for any digit and every other character for itself.
bool Shaped(const std::string& text, const std::string& pattern) {
  // Equal lengths make the index valid in both strings in the loop below.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

// Installs no source of its own and compares no exact values, because real answers differ by
// machine and moment.
TEST(LogMachineTexts, SystemAnswersHaveTheirShape) {
  EXPECT_TRUE(Shaped(qlx::GetLogTimestamp(), "99/99/99 99:99:99: ")) << qlx::GetLogTimestamp();
  const std::string date = qlx::GetBuildDateText();
  // With the length fixed at 11, as in "Jun 18 2020", index 6 is the blank before the year; a
  // one-digit day must therefore be padded.
  EXPECT_EQ(date.size(), 11u);
  EXPECT_TRUE(Shaped(date.substr(6), " 9999")) << date;
  const std::string processor = qlx::GetProcessorText();
  EXPECT_EQ(processor.substr(processor.size() - 4), " Mhz");
  EXPECT_NE(processor.find(", ~"), std::string::npos);
  const std::string memory = qlx::GetMemoryStatusText();
  EXPECT_EQ(memory.rfind("physical ", 0), 0u);
  EXPECT_NE(memory.find(" mb), virtual "), std::string::npos);
  EXPECT_FALSE(qlx::GetComputerNameText().empty());
}

}  // namespace
