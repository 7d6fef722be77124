/*
 * Feeds fixed texts to the parsers of processor, memory and system release data, so those results
 * do not depend on the machine. The locale test drives the environment instead, and only the last
 * test queries the real machine, where it can check no more than that an answer comes back.
 */
#include "platform/MachineInfo.h"

#include <gtest/gtest.h>

#include "platform/Environment.h"

namespace {

using namespace qlx::platform;

TEST(MachineInfo, CpuInfoTakesTheFirstProcessor) {
  const ProcessorInfo info = ParseCpuInfo(
      "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
      "model name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\ncpu MHz\t\t: 2199.998\n\n"
      "processor\t: 1\nvendor_id\t: Other\nmodel name\t: Second\ncpu MHz\t\t: 1000.000\n");
  EXPECT_EQ(info.vendor, "GenuineIntel");
  EXPECT_EQ(info.model, "Intel(R) Xeon(R) CPU @ 2.20GHz");
  // 2199.998 is rounded to the nearest whole number; cutting it off would give 2199.
  EXPECT_EQ(info.mhz, 2200u);
}

TEST(MachineInfo, CpuInfoWithoutFieldsIsEmpty) {
  // A missing, negative or huge frequency has to end as 0. Converting -5 or 1e300 straight to an
  // unsigned integer would be undefined behaviour.
  for (const char* text : {"", "processor : 0\nBogoMIPS : 50.00\n", "cpu MHz : -5\n", "cpu MHz : 1e300\n"}) {
    const ProcessorInfo info = ParseCpuInfo(text);
    EXPECT_EQ(info.vendor, "") << text;
    EXPECT_EQ(info.model, "") << text;
    EXPECT_EQ(info.mhz, 0u) << text;
  }
}

TEST(MachineInfo, MemInfoInBytes) {
  // The line without a colon is passed over, while the repeated SwapFree replaces the earlier
  // 2097000.
  const MemoryInfo info = ParseMemInfo(
      "MemTotal:       16384000 kB\nMemFree:  1 kB\nMemAvailable:    8192000 kB\n"
      "SwapTotal:       2097148 kB\nSwapFree:        2097000 kB\nBroken line\nSwapFree: x kB\n");
  // The ull suffix keeps the product in 64 bits: 16384000 * 1024 is 16777216000, beyond 32 bits.
  EXPECT_EQ(info.physical_total, 16384000ull * 1024);
  EXPECT_EQ(info.physical_available, 8192000ull * 1024);
  EXPECT_EQ(info.swap_total, 2097148ull * 1024);
  EXPECT_EQ(info.swap_available, 0u);  // the last SwapFree line does not parse
}

TEST(MachineInfo, OsReleasePrettyName) {
  // Quotes are stripped and backslash escapes resolved, and a NAME line does not stand in for a
  // missing PRETTY_NAME.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Single quoted'\n", "Single quoted"},
      {"PRETTY_NAME=Bare\n", "Bare"},
      {"PRETTY_NAME=\"Escaped \\\"quote\\\"\"\n", "Escaped \"quote\""},
      {"NAME=Only\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseOsReleasePrettyName(c.text), c.expected) << c.text;
}

TEST(MachineInfo, MessagesLocaleOrder) {
  // An empty LC_ALL counts as unset, so LC_MESSAGES decides, ahead of LANG. Once LC_ALL has a
  // value it wins over both.
  SetEnv("LC_ALL", "");
  SetEnv("LC_MESSAGES", "de_DE.UTF-8");
  SetEnv("LANG", "en_US.UTF-8");
  EXPECT_EQ(GetMessagesLocale(), "de_DE.UTF-8");
  SetEnv("LC_ALL", "fr_FR.UTF-8");
  EXPECT_EQ(GetMessagesLocale(), "fr_FR.UTF-8");
  UnsetEnv("LC_ALL");
  UnsetEnv("LC_MESSAGES");
  UnsetEnv("LANG");
  EXPECT_EQ(GetMessagesLocale(), "C");
}

TEST(MachineInfo, ThisMachineAnswers) {
  EXPECT_TRUE(GetHostName().has_value());
  EXPECT_GT(GetMemoryInfo().physical_total, 0u);
  EXPECT_FALSE(GetOsInfo().release.empty());
}

}  // namespace
