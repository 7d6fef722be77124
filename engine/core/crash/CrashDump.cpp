/*
 * Parses a binary crash dump back into a CrashDump. ReadCrashDumpFile loads a bounded number of
 * bytes and hands them to ReadCrashDump, which walks them front to back with a DumpCursor. The
 * fields carry no tags or offsets, so the order of the reads is the format and must match the
 * writer. A failure logs one line through Fail and leaves the caller with an empty CrashDump.
 */
#include "engine/core/crash/CrashDump.h"

#include <fstream>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "platform/CrashDumpWriter.h"
#include "platform/NativePath.h"

namespace qlx {

namespace {

constexpr uint32_t kMaxDumpRegisters = 64;
constexpr uint32_t kMaxDumpFrames = 64;

// Little-endian fields from a byte range; every read checks what is left.
class DumpCursor {
 public:
  explicit DumpCursor(std::string_view bytes) : bytes_(bytes) {}

  template <typename T>
  bool Read(T& value) {
    // position_ never passes the end, so the subtraction cannot wrap; a failed read moves nothing.
    if (bytes_.size() - position_ < sizeof(T)) return false;
    uint64_t bits = 0;
    // Bytes 34 12 give 0x1234 on any machine. The cast to unsigned char stops a byte of 0x80 or
    // more from sign-extending over the higher bits.
    for (size_t i = 0; i < sizeof(T); ++i)
      bits |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i);
    position_ += sizeof(T);
    value = static_cast<T>(bits);
    return true;
  }
  bool ReadList(std::vector<uint64_t>& values, uint32_t limit) {
    uint32_t count = 0;
    // The count is checked before resize, so a corrupt one cannot ask for a large allocation. With
    // 20 bytes left, 20 / 8 = 2, and a count of 3 is refused.
    if (!Read(count) || count > limit || (bytes_.size() - position_) / 8 < count) return false;
    values.resize(count);
    for (uint64_t& value : values) Read(value);
    return true;
  }
  bool ReadBytes(std::string& text, size_t count) {
    if (bytes_.size() - position_ < count) return false;
    text.assign(bytes_.substr(position_, count));
    position_ += count;
    return true;
  }
  std::string_view Rest() const { return bytes_.substr(position_); }

 private:
  std::string_view bytes_;
  size_t position_ = 0;
};

bool Fail(const char* what) {
  LogLine(LogLevel::Error) << "ReadCrashDump: " << what;
  return false;
}

}  // namespace

bool ReadCrashDump(std::string_view bytes, CrashDump& result) {
  result = CrashDump();
  // Filled aside and moved out at the end, so a failure halfway never shows the caller a half-read
  // dump.
  CrashDump dump;
  DumpCursor cursor(bytes);
  std::string magic;
  if (!cursor.ReadBytes(magic, 8) || magic != platform::kCrashDumpMagic) return Fail("not a crash dump");
  if (!cursor.Read(dump.version)) return Fail("truncated header");
  if (dump.version != platform::kCrashDumpVersion) return Fail("unknown version");
  if (!cursor.Read(dump.fileTime) || !cursor.Read(dump.processId) || !cursor.Read(dump.threadId) ||
      !cursor.Read(dump.signal) || !cursor.Read(dump.code) || !cursor.Read(dump.dataAddress) ||
      !cursor.Read(dump.instructionAddress))
    return Fail("truncated header");
  if (!cursor.ReadList(dump.registers, kMaxDumpRegisters)) return Fail("bad register list");
  if (!cursor.ReadList(dump.frames, kMaxDumpFrames)) return Fail("bad frame list");
  std::string stamp;
  if (!cursor.ReadBytes(stamp, platform::kCrashDumpStampSize)) return Fail("truncated build stamp");
  // The stamp field has a fixed size; the text ends at the first null, or fills the field when
  // there is none.
  dump.buildStamp = stamp.substr(0, stamp.find('\0'));
  const std::string_view maps = cursor.Rest();
  if (maps.size() > platform::kCrashDumpMapsLimit) return Fail("memory map too long");
  dump.maps.assign(maps);
  result = std::move(dump);
  return true;
}

bool ReadCrashDumpFile(const std::u16string& path, CrashDump& dump) {
  std::ifstream stream(platform::NativePath(WideToUtf8(path)), std::ios::binary);
  if (!stream) {
    dump = CrashDump();
    return Fail("cannot open the file");
  }
  // Read at most one byte past the largest dump, so an oversized file is refused without reading it all.
  constexpr size_t kLargest = 8 + 4 + 8 + 16 + 16 + 4 + 8 * kMaxDumpRegisters + 4 + 8 * kMaxDumpFrames +
                              platform::kCrashDumpStampSize + platform::kCrashDumpMapsLimit;
  // Whatever the list sizes, a file longer than kLargest leaves more than kCrashDumpMapsLimit
  // bytes for the map, which ReadCrashDump then refuses.
  std::string bytes(kLargest + 1, '\0');
  stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(stream.gcount()));
  return ReadCrashDump(bytes, dump);
}

}  // namespace qlx
