/*
 * Collects files and writes them into one zip archive. AddFile just records entries, and ZipIt
 * does the disk work: it opens the archive, streams each source through a shared buffer and closes
 * up. A file that fails is logged and left out of the outcome's stored list while the others go
 * on. PackReport deletes the dump on the strength of that list, so a source may appear in it only
 * after its data was completely written.
 */
#include "engine/core/crash/ZipArchive.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/crash/ZipWriter.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "platform/LocalTime.h"
#include "platform/NativePath.h"

namespace qlx {

namespace {

constexpr size_t kZipChunkSize = 65535;
constexpr int kDeflateLevel = 9;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::u16string StoredName(const ZipArchiveEntry& entry) {
  // An empty name falls back to the source path; either way the folders are cut, so "logs/a.txt"
  // is stored as "a.txt".
  const std::u16string& name = entry.name.empty() ? entry.source : entry.name;
  const size_t cut = name.find_last_of(u"/\\");
  return cut == std::u16string::npos ? name : name.substr(cut + 1);
}

// The source's modification time as local calendar time.
std::tm LocalModificationTime(const std::string& native_path) {
  std::error_code error;
  const auto modified = std::filesystem::last_write_time(native_path, error);
  // A missing time is no reason to drop the file; it gets a zeroed calendar time instead.
  if (error) return std::tm{};
  // The file clock's epoch is not the Unix one everywhere, so the time is converted before seconds
  // are counted.
  const auto system = std::chrono::file_clock::to_sys(modified);
  return platform::LocalTimeOf(
      std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
}

void LogZipError(const char* what, const std::u16string& source) {
  LogLine(LogLevel::Error) << "ZipArchive::ZipIt: " << what << source;
}

}  // namespace

ZipArchive::ZipArchive(std::u16string archive_path) : archivePath_(WideToUtf8(archive_path)) {}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::AddFile(const std::u16string& source, const std::u16string& name) {
  if (source.empty()) return false;
  // The key is lower-cased, so "A.log" and "a.log" count as one file; the first one added stays
  // and the second call gives false.
  return entries_.emplace(ToLower(source), ZipArchiveEntry{source, name}).second;
}

ZipArchive::Outcome ZipArchive::ZipIt() {
  Outcome outcome;
  if (entries_.empty()) return outcome;
  ZipWriter archive(platform::NativePath(archivePath_));
  if (!archive.IsOpen()) return outcome;
  std::vector<char> buffer(kZipChunkSize);
  for (const auto& [key, entry] : entries_) {
    const std::string source = platform::NativePath(WideToUtf8(entry.source));
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(source.c_str(), "rb"));
    if (!file) {
      LogZipError("fopen failed for: ", entry.source);
      continue;
    }
    const std::tm modified = LocalModificationTime(source);
    std::error_code error;
    const auto size = std::filesystem::file_size(source, error);
    // The ordinary zip size field has 32 bits and reserves 0xFFFFFFFF, so from that size on the
    // entry needs the 64-bit form. An unknown size counts as small.
    if (!archive.OpenEntry(WideToUtf8(StoredName(entry)), &modified, kDeflateLevel,
                           !error && size >= 0xFFFFFFFFull)) {
      LogZipError("zipOpenNewFileInZip failed for: ", entry.source);
      continue;
    }
    bool complete = true;
    for (;;) {
      const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
      if (got > 0 && !archive.Write(buffer.data(), got)) {
        LogZipError("zipWriteInFileInZip failed for: ", entry.source);
        complete = false;
        break;
      }
      // A short read means the end or an error, and ferror tells which. A file of exactly 65535
      // bytes fills the buffer once, then ends with a read of 0 that writes nothing.
      if (got < buffer.size()) {
        complete = complete && std::ferror(file.get()) == 0;
        break;
      }
    }
    // The entry is closed even after a failed write, before the next one is opened.
    if (!archive.CloseEntry()) complete = false;
    if (complete) outcome.stored.push_back(entry.source);
  }
  outcome.written = archive.Close();
  // If closing fails the archive cannot be relied on, so no source may count as stored.
  if (!outcome.written) outcome.stored.clear();
  return outcome;
}

}  // namespace qlx
