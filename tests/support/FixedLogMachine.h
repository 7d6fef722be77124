#pragma once

#include <string>
#include <vector>

namespace qlx::test {

// Makes every log timestamp "20/06/18 10:56:48: " and the header's machine texts fixed:
// OS "TestOS 1.0 6.1.0 x86_64", computer "testhost", language "en_US.UTF-8",
// processor "GenuineIntel, Test CPU, ~3000 Mhz", memory of 8192/4096 MiB physical and 2048/1024 MiB swap,
// build date "Jun 18 2020".
void InstallFixedLogMachine();

// The header block such a target writes, line by line (each ending in "\n").
std::vector<std::string> FixedLogHeader();

}  // namespace qlx::test
