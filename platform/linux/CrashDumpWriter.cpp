/*
 * Writes a crash dump: a header of fields in fixed order, then the text of this process's memory
 * map. WriteCrashDump gathers the header in a DumpFields buffer on the stack, writes it out at
 * once and then lets CopyMaps stream the map after it. The work is done without heap allocation,
 * since the heap may be damaged or locked when a process crashes. The order of the Put calls is
 * the file format, so a reader depends on it.
 */
#include "platform/CrashDumpWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/SignalSafe.h"

namespace qlx::platform {

namespace {

// Little-endian fields into a fixed buffer.
class DumpFields {
 public:
  // Shifts out the lowest byte first, whatever the machine's byte order: a uint32_t 0x01020304 is
  // stored as 04 03 02 01. Bytes beyond the buffer's end are dropped silently.
  template <typename T>
  void Put(T value) {
    for (size_t i = 0; i < sizeof(T) && size_ < sizeof(bytes_); ++i)
      bytes_[size_++] = static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * i));
  }
  void PutBytes(const char* bytes, size_t count) {
    for (size_t i = 0; i < count && size_ < sizeof(bytes_); ++i)
      bytes_[size_++] = static_cast<unsigned char>(bytes[i]);
  }
  bool WriteTo(int32_t fd) const { return SafeWriteAll(fd, bytes_, size_); }

 private:
  // The terms follow the fields of WriteCrashDump in order, with both lists at their maximum. A
  // new field needs its size added here, or the end of the stamp is cut off.
  unsigned char bytes_[8 + 4 + 8 + 4 * 4 + 8 * 2 + 4 + 8 * FaultContext::kMaxRegisters + 4 +
                       8 * FaultContext::kMaxFrames + kCrashDumpStampSize];
  size_t size_ = 0;
};

bool CopyMaps(int32_t fd) {
  int maps;
  do {
    maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  } while (maps < 0 && errno == EINTR);
  if (maps < 0) return true;  // the dump stays readable without the map
  char chunk[4096];
  size_t copied = 0;
  bool ok = true;
  while (copied < kCrashDumpMapsLimit) {
    size_t wanted = sizeof(chunk);
    // The last read is shortened so that the copy ends exactly at the limit.
    if (wanted > kCrashDumpMapsLimit - copied) wanted = kCrashDumpMapsLimit - copied;
    const ssize_t got = ::read(maps, chunk, wanted);
    if (got < 0 && errno == EINTR) continue;
    // End of the map and a read error both end the copy without failing the dump; only a failed
    // write does that.
    if (got <= 0) break;
    if (!SafeWriteAll(fd, chunk, static_cast<size_t>(got))) {
      ok = false;
      break;
    }
    copied += static_cast<size_t>(got);
  }
  ::close(maps);
  return ok;
}

}  // namespace

bool WriteCrashDump(int32_t fd, const FaultContext& context, const char* build_stamp) {
  if (fd < 0) return false;
  DumpFields fields;
  fields.PutBytes(kCrashDumpMagic, 8);
  fields.Put<uint32_t>(kCrashDumpVersion);
  fields.Put<int64_t>(static_cast<int64_t>(SafeFileTimeNow()));
  fields.Put<uint32_t>(SafeProcessId());
  fields.Put<uint32_t>(context.threadId);
  fields.Put<int32_t>(context.signal);
  fields.Put<int32_t>(context.code);
  fields.Put<uint64_t>(context.dataAddress);
  fields.Put<uint64_t>(context.instructionAddress);
  // Limited before the count is written, so the stored count matches the values that follow and
  // the array is not read past its end.
  const uint32_t registers = context.registerCount <= FaultContext::kMaxRegisters
                                 ? context.registerCount
                                 : FaultContext::kMaxRegisters;
  fields.Put<uint32_t>(registers);
  for (uint32_t i = 0; i < registers; ++i) fields.Put<uint64_t>(context.registers[i]);
  const uint32_t frames =
      context.frameCount <= FaultContext::kMaxFrames ? context.frameCount : FaultContext::kMaxFrames;
  fields.Put<uint32_t>(frames);
  for (uint32_t i = 0; i < frames; ++i) fields.Put<uint64_t>(context.frames[i]);
  char stamp[kCrashDumpStampSize] = {};
  // Stops one byte early, so the zero-filled stamp keeps a terminator even when the text is cut; a
  // null stamp gives all zeros.
  for (size_t i = 0; build_stamp != nullptr && build_stamp[i] != '\0' && i + 1 < sizeof(stamp); ++i)
    stamp[i] = build_stamp[i];
  fields.PutBytes(stamp, sizeof(stamp));
  if (!fields.WriteTo(fd)) return false;
  return CopyMaps(fd);
}

}  // namespace qlx::platform
