#pragma once

#include <cstdint>

#include "platform/FaultContext.h"

namespace qlx::platform {

inline constexpr char kCrashDumpMagic[] = "QLXDUMP1";
inline constexpr uint32_t kCrashDumpVersion = 1;
inline constexpr uint32_t kCrashDumpStampSize = 32;
inline constexpr uint32_t kCrashDumpMapsLimit = 1024 * 1024;

// Writes the dump with write() only (async-signal-safe), little-endian: magic, version, UTC file time,
// pid, tid, signal, si_code, data and instruction address, registers, return addresses, the 32-byte
// build stamp, then /proc/self/maps (at most 1 MiB) to the end. No memory contents. False on a failed write.
bool WriteCrashDump(int32_t fd, const FaultContext& context, const char* build_stamp);

}  // namespace qlx::platform
