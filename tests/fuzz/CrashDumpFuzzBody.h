#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/crash/CrashDump.h"

namespace qlx::fuzz {

// Reads hostile bytes as a crash dump; a dump that reads holds only bounded lists.
inline bool ReadDump(const uint8_t* data, size_t size) {
  CrashDump dump;
  const bool read = ReadCrashDump(std::string_view(reinterpret_cast<const char*>(data), size), dump);
  if (read && (dump.registers.size() > 64 || dump.frames.size() > 64)) __builtin_trap();
  return read;
}

}  // namespace qlx::fuzz
