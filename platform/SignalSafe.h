#pragma once

#include <cstddef>
#include <cstdint>

// Calls that are async-signal-safe: no allocation, lock or stdio. Paths are UTF-8 and already native.
namespace qlx::platform {

// A UTC calendar time split from seconds since 1970.
struct SafeDate {
  int64_t year = 0;
  uint32_t month = 0;
  uint32_t day = 0;
  uint32_t hour = 0;
  uint32_t minute = 0;
  uint32_t second = 0;
};

SafeDate SafeSplitUnixSeconds(int64_t seconds);
// The wall clock as seconds since 1970.
int64_t SafeUnixSecondsNow();
// The wall clock as 100 ns units since 1601.
uint64_t SafeFileTimeNow();
// The local time's offset from UTC now, in seconds (not signal-safe: call it ahead).
int64_t LocalUtcOffsetSeconds();

// Appends the bytes to the file (created 0600); false on any failure.
bool SafeAppendToPath(const char* path, const char* bytes, size_t size);
// Writes all bytes to the descriptor; false on any failure.
bool SafeWriteAll(int32_t fd, const void* bytes, size_t size);
// Creates the file new (0600, never through a link), removing an older one; -1 on failure.
int32_t SafeCreateFile(const char* path);
void SafeClose(int32_t fd);
uint32_t SafeThreadId();
uint32_t SafeProcessId();
// Starts the program with the NULL-terminated argv (and the process's environment) and waits for it;
// its exit code, or -1 when it could not be started or did not exit normally.
int32_t SafeRunAndWait(const char* path, char* const argv[]);
// Sends the signal to the calling thread again (it is delivered once the handler returns).
void SafeRaise(int32_t signal);

}  // namespace qlx::platform
