#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

// A crash dump as the fault handler writes it (see platform/CrashDumpWriter.h).
struct CrashDump {
  uint32_t version = 0;
  int64_t fileTime = 0;  // UTC, 100 ns since 1601
  uint32_t processId = 0;
  uint32_t threadId = 0;
  int32_t signal = 0;
  int32_t code = 0;
  uint64_t dataAddress = 0;
  uint64_t instructionAddress = 0;
  std::vector<uint64_t> registers;
  std::vector<uint64_t> frames;
  std::string buildStamp;
  std::string maps;  // the text of /proc/self/maps at the fault
};

// Reads a dump; a truncated or malformed one gives one log line and false, never a large allocation.
bool ReadCrashDump(std::string_view bytes, CrashDump& dump);
bool ReadCrashDumpFile(const std::u16string& path, CrashDump& dump);

}  // namespace qlx
